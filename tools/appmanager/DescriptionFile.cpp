/*
 * Reads a small ini file in two steps: [CEAppManager] names a component, and the section with that
 * component's name gives the package and the display name. Each check throws an ESetupError naming
 * the file, so a returned Description has a component, a display name and a package path. Whether
 * the package itself exists is not tested here.
 */
#include "DescriptionFile.h"

#include <QDir>
#include <QFileInfo>

#include "RegularFile.h"
#include "core/IniDocument.h"
#include "core/SetupError.h"
#include "core/TextEncoding.h"

namespace {

// The reason completes the sentence, so it starts with a verb and brings its own full stop.
ESetupError DescriptionError(const QString& path, const QString& reason) {
  return ESetupError(QStringLiteral("The description file \"%1\" %2").arg(path, reason));
}

}  // namespace

Description ReadDescription(const QString& path) {
  const QFileInfo info(path);
  const RegularFileRead file = ReadRegularFile(path, kMaxDescriptionFileBytes);
  if (file.outcome == RegularFileRead::Outcome::Missing) {
    throw DescriptionError(path, QStringLiteral("does not exist."));
  }
  if (file.outcome == RegularFileRead::Outcome::Refused) {
    throw DescriptionError(path, QStringLiteral("cannot be read: %1").arg(file.reason));
  }
  const IniDocument document = IniDocument::Parse(DecodeSetupText(file.bytes));

  Description description;
  description.component = document.ReadString(u"CEAppManager", u"Component", QString()).trimmed();
  if (description.component.isEmpty()) {
    throw DescriptionError(path, QStringLiteral("names no component ([CEAppManager] Component)."));
  }
  // A missing key and one holding only spaces both end up as an empty name and get the same error.
  const auto packages = document.Value(description.component, u"CabFiles");
  const QString package = packages ? packages->trimmed() : QString();
  if (package.isEmpty()) {
    throw DescriptionError(path, QStringLiteral("names no package for the component \"%1\" "
                                                "([%1] CabFiles).")
                                     .arg(description.component));
  }
  // A comma anywhere is taken as a list, so "a.cab," is refused too.
  if (package.contains(u',')) {
    throw DescriptionError(path, QStringLiteral("names more than one package (\"%1\"); this "
                                                "application manager installs one.")
                                     .arg(package));
  }
  // Both kinds of slash are refused, as are the two folder names, so that the path built below
  // stays in the description file's folder.
  if (package.contains(u'/') || package.contains(u'\\') || package == QStringLiteral("..") ||
      package == QStringLiteral(".")) {
    throw DescriptionError(path, QStringLiteral("names the package \"%1\", which is not a file "
                                                "name beside the description file.")
                                     .arg(package));
  }
  // The folder is that of the description file, not the working directory: "/tmp/pkg/app.ini" with
  // "app.cab" gives "/tmp/pkg/app.cab".
  description.packagePath = info.absoluteDir().filePath(package);
  description.displayName =
      document.ReadString(description.component, u"Description", QString()).trimmed();
  if (description.displayName.isEmpty()) description.displayName = description.component;
  return description;
}
