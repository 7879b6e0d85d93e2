#include <QDir>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "InputFile.h"
#include "PackageReader.h"
#include "core/SetupError.h"

// Any bytes as the game's package: either refused with ESetupError, or every wanted member comes
// back, no larger than its cap (a streamed one only in pieces). Short inputs are also tried as a
// member name: one that passes the check does not lead out of the folder it is unpacked to. Seeds:
// corpus/package.
namespace {

const QStringList kWanted{QStringLiteral("vornik"), QStringLiteral("vornik.desktop"),
                          QStringLiteral("vornik-16.png"), QStringLiteral("vornik-32.png"),
                          QStringLiteral("vornik-48.png")};

void CheckMemberName(const std::uint8_t* data, std::size_t size) {
  const QString name =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (UnsafeMemberNameReason(name)) return;
  const QString base = QStringLiteral("/unpack");
  QString joined = base + u'/' + name;
  joined.replace(u'\\', u'/');
  const QString cleaned = QDir::cleanPath(joined);
  if (cleaned != base && !cleaned.startsWith(base + u'/')) std::abort();
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzing(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 256) CheckMemberName(data, size);
  const QString path = WriteInputFile(QStringLiteral("Vornik.cab"), data, size);
  try {
    const auto members = ReadPackageMembers(path, kWanted);
    if (members.size() != static_cast<std::size_t>(kWanted.size())) std::abort();
    for (const QString& name : kWanted) {
      const auto found = members.find(name);
      if (found == members.end() || found->second.size() > kMaxPackageMemberBytes) std::abort();
    }
  } catch (const ESetupError&) {
  }
  // As the installer reads it: the program in pieces, the others under small caps of their own.
  std::vector<WantedMember> wanted(kWanted.size());
  qint64 streamed = 0;
  for (qsizetype i = 0; i < kWanted.size(); ++i) {
    wanted[static_cast<std::size_t>(i)].name = kWanted[i];
    wanted[static_cast<std::size_t>(i)].maxBytes = i == 0 ? kMaxPackageMemberBytes : 4096;
    wanted[static_cast<std::size_t>(i)].required = i < 2;
  }
  wanted[0].sink = [&](const char*, qsizetype length) { streamed += length; };
  try {
    const auto members = ReadPackageMembers(path, wanted);
    if (streamed > kMaxPackageMemberBytes || !members.at(kWanted[0]).isEmpty()) std::abort();
    for (const auto& [name, bytes] : members) {
      if (name != kWanted[0] && bytes.size() > 4096) std::abort();
    }
  } catch (const ESetupError&) {
  }
  return 0;
}
