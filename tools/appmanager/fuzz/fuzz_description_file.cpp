#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "DescriptionFile.h"
#include "InputFile.h"
#include "core/SetupError.h"

// Any text as the description file: it is either refused with ESetupError or names a component
// and one package file in the description file's own folder. Seeds: corpus/description_file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzing(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = WriteInputFile(QStringLiteral("Vornik.ini"), data, size);
  try {
    const Description description = ReadDescription(path);
    if (description.component.isEmpty() || description.displayName.isEmpty()) std::abort();
    const QFileInfo package(description.packagePath);
    if (package.absolutePath() != QDir(scratchFolder->path()).absolutePath()) std::abort();
    if (package.fileName().isEmpty() || package.fileName() == u"." || package.fileName() == u"..")
      std::abort();
  } catch (const ESetupError&) {
  }
  return 0;
}
