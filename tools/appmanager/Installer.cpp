#include "Installer.h"

#include <QStringList>

#include "DescriptionFile.h"
#include "DesktopEntry.h"
#include "PackageReader.h"
#include "StagedFiles.h"

namespace {

const QString kProgramMember = QStringLiteral("vornik");
const QString kDesktopEntryMember = QStringLiteral("vornik.desktop");

QString IconMember(int size) {
  return QStringLiteral("vornik-%1.png").arg(size);
}

constexpr QFileDevice::Permissions kPlainFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kProgramFile =
    kPlainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

}  // namespace

QString InstallFromDescription(const QString& descriptionPath, const InstallLocations& where,
                               const InstallProgress& progress) {
  const int iconCount = static_cast<int>(std::size(kIconSizes));
  const int total = 4 + iconCount;
  int done = 0;
  const auto report = [&](const QString& step) {
    if (progress) progress(done, total, step);
    ++done;
  };

  report(QStringLiteral("Reading the description file"));
  const Description description = ReadDescription(descriptionPath);

  report(QStringLiteral("Reading the package"));
  QStringList wanted{kProgramMember, kDesktopEntryMember};
  for (const int size : kIconSizes) wanted << IconMember(size);
  const auto members = ReadPackageMembers(description.packagePath, wanted);

  const QByteArray desktopEntry =
      DesktopEntryForProgram(members.at(kDesktopEntryMember), where.programFile);

  // The menu entry is moved into place last, so it never points at a program not yet there.
  StagedFiles files;
  report(QStringLiteral("Copying the program"));
  files.Stage(where.programFile, members.at(kProgramMember), kProgramFile);
  for (const int size : kIconSizes) {
    report(QStringLiteral("Copying the %1\u00D7%1 icon").arg(size));
    files.Stage(where.IconFile(size), members.at(IconMember(size)), kPlainFile);
  }
  report(QStringLiteral("Adding the menu entry"));
  files.Stage(where.DesktopEntryFile(), desktopEntry, kPlainFile);

  report(QStringLiteral("Finishing"));
  files.CommitAll();
  if (progress) progress(total, total, QStringLiteral("Installed"));
  return description.displayName;
}
