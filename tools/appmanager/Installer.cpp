#include "Installer.h"

#include <QFile>
#include <QStringList>

#include "DescriptionFile.h"
#include "DesktopEntry.h"
#include "EndingSignals.h"
#include "Manifest.h"
#include "PackageReader.h"
#include "StagedFiles.h"
#include "core/SetupError.h"

namespace {

const QString kProgramMember = QStringLiteral("vornik");
const QString kDesktopEntryMember = QStringLiteral("vornik.desktop");

QString IconMember(int size) {
  return QStringLiteral("vornik-%1.png").arg(size);
}

// An earlier version of this program named the menu entry and the icons "vornik"; such files are
// removed when they are provably its own: the entry starts this very program, an icon holds the
// bytes that replace it.
void StageRemovalOfFormerNames(StagedFiles& files, const InstallLocations& where,
                               const std::map<QString, QByteArray>& members,
                               const std::vector<int>& sizes) {
  const QString entry = where.applicationsDir + QStringLiteral("/vornik.desktop");
  QFile file(entry);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray exec = "Exec=" + DesktopExecArgument(where.programFile).toUtf8();
  if (!file.readAll().split('\n').contains(exec)) return;
  files.StageRemoval(entry);
  for (const int size : sizes) {
    const QString icon =
        QStringLiteral("%1/%2x%2/apps/vornik.png").arg(where.hicolorIconsDir).arg(size);
    QFile former(icon);
    if (former.open(QIODevice::ReadOnly) && former.readAll() == members.at(IconMember(size))) {
      files.StageRemoval(icon);
    }
  }
}

constexpr QFileDevice::Permissions kPlainFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kProgramFile =
    kPlainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

}  // namespace

QString InstallFromDescription(const QString& descriptionPath, const InstallLocations& where,
                               const InstallProgress& progress) {
  int total = 5;
  int done = 0;
  const auto report = [&](const QString& step) {
    ThrowIfEnding();
    if (progress) progress(done, total, step);
    ThrowIfEnding();
    ++done;
  };

  report(QStringLiteral("Reading the description file"));
  const Description description = ReadDescription(descriptionPath);

  report(QStringLiteral("Reading the package"));
  QStringList icons;
  for (const int size : kIconSizes) icons << IconMember(size);
  const auto members =
      ReadPackageMembers(description.packagePath, {kProgramMember, kDesktopEntryMember}, icons);
  std::vector<int> sizes;
  for (const int size : kIconSizes) {
    if (members.contains(IconMember(size))) sizes.push_back(size);
  }
  if (sizes.empty()) {
    throw ESetupError(QStringLiteral("The package \"%1\" holds no icon (%2).")
                          .arg(description.packagePath, icons.join(QStringLiteral(", "))));
  }
  total += static_cast<int>(sizes.size());

  const QByteArray desktopEntry = DesktopEntryForProgram(
      members.at(kDesktopEntryMember), where.programFile, QLatin1String(kApplicationId));
  const auto former = ReadManifest(where.ManifestFile());

  // The menu entry is moved into place after the program and the icons, so it never points at a
  // program not yet there; the manifest comes last.
  StagedFiles files(where.JournalFile());
  std::vector<ManifestEntry> installed;
  const auto stage = [&](const QString& target, const QByteArray& data,
                         QFileDevice::Permissions permissions) {
    files.Stage(target, data, permissions);
    installed.push_back(ManifestEntryFor(target, data));
  };
  report(QStringLiteral("Copying the program"));
  stage(where.programFile, members.at(kProgramMember), kProgramFile);
  for (const int size : sizes) {
    report(QStringLiteral("Copying the %1\u00D7%1 icon").arg(size));
    stage(where.IconFile(size), members.at(IconMember(size)), kPlainFile);
  }
  report(QStringLiteral("Adding the menu entry"));
  stage(where.DesktopEntryFile(), desktopEntry, kPlainFile);
  if (former) {
    for (const ManifestEntry& old : *former) {
      const bool kept = std::any_of(installed.begin(), installed.end(),
                                    [&](const ManifestEntry& e) { return e.path == old.path; });
      if (!kept && where.AllTargets().contains(old.path) &&
          StateOf(old) == FileState::AsInstalled) {
        files.StageRemoval(old.path);
      }
    }
  }
  StageRemovalOfFormerNames(files, where, members, sizes);
  files.Stage(where.ManifestFile(), ManifestText(installed), kPlainFile);

  report(QStringLiteral("Finishing"));
  {
    const SignalPolicyScope finishFirst(SignalPolicy::FinishFirst);
    files.CommitAll();
  }
  if (progress) progress(total, total, QStringLiteral("Installed"));
  return description.displayName;
}
