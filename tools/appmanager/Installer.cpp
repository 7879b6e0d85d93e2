/*
 * Installs in two phases: nearly everything that can fail happens while files are only staged, and
 * one commit then moves them all. The program streams from the package into its staged file, while
 * the menu entry and icons come back in memory to be checked. Each staged target adds a record to
 * one list, which becomes the manifest once it is complete. That list is also compared with the
 * former manifest to find files the new package no longer brings. A signal stops the work between
 * steps, but not once the commit has begun.
 */
#include "Installer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <optional>

#include "DescriptionFile.h"
#include "DesktopEntry.h"
#include "EndingSignals.h"
#include "Manifest.h"
#include "PackageReader.h"
#include "RegularFile.h"
#include "StagedFiles.h"
#include "core/SetupError.h"

namespace {

const QString kProgramMember = QStringLiteral("vornik");
const QString kDesktopEntryMember = QStringLiteral("vornik.desktop");

QString IconMember(int size) {
  return QStringLiteral("vornik-%1.png").arg(size);
}

// What each member may hold: a menu entry is a few lines; an icon, a PNG of its size, at most
// 16-bit RGBA with no compression at all, plus room for its chunks of metadata.
constexpr qint64 kMaxProgramBytes = kMaxPackageMemberBytes;
constexpr qint64 kMaxDesktopEntryBytes = 64 * 1024;
// Each row takes 8 bytes a pixel and one filter byte, and 64 KiB are added for the rest. For a
// size of 256 that is 256 * 2049 + 65536 = 590080 bytes.
constexpr qint64 MaxIconBytes(int size) {
  return qint64{size} * (size * 8 + 1) + 64 * 1024;
}

// A PNG starts with its signature and its header chunk, which gives the width and the height.
std::optional<QString> IconMismatchReason(const QByteArray& data, int size) {
  // The length 16 is given because the bytes hold zeros, at which a plain string literal would
  // end. The width follows at offset 16 and the height at 20, so 24 bytes must be there before
  // either is read.
  static const QByteArray kStart = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  if (!data.startsWith(kStart) || data.size() < 24) {
    return QStringLiteral("the icon \"%1\" is not a PNG picture").arg(IconMember(size));
  }
  // The step through quint8 keeps a byte of 0x80 or more from being sign-extended where char is
  // signed, which would spoil the higher bits of the sum.
  const auto uchar = [&](int at) { return static_cast<quint32>(static_cast<quint8>(data[at])); };
  const auto big32 = [&](int at) {
    return (uchar(at) << 24) | (uchar(at + 1) << 16) | (uchar(at + 2) << 8) | uchar(at + 3);
  };
  const quint32 width = big32(16);
  const quint32 height = big32(20);
  if (width != static_cast<quint32>(size) || height != static_cast<quint32>(size)) {
    return QStringLiteral("the icon \"%1\" is %2\u00D7%3 pixels, not %4\u00D7%4")
        .arg(IconMember(size))
        .arg(width)
        .arg(height)
        .arg(size);
  }
  return std::nullopt;
}

// An earlier version of this program named the menu entry and the icons "vornik"; such files are
// removed when they are provably its own: the entry starts this very program, an icon holds the
// bytes that replace it.
void StageRemovalOfFormerNames(StagedFiles& files, const InstallLocations& where,
                               const std::map<QString, QByteArray>& members,
                               const std::vector<int>& sizes) {
  const QString entry = where.FormerDesktopEntryFile();
  const RegularFileRead file = ReadRegularFile(entry, kMaxDesktopEntryBytes);
  if (file.outcome != RegularFileRead::Outcome::Read) return;
  // The whole line must match, with the path quoted as an entry of ours would have it. An entry
  // that starts another program, or this one with further arguments, is left alone, and the icons
  // with it.
  const QByteArray exec = "Exec=" + DesktopExecArgument(where.programFile).toUtf8();
  if (!file.bytes.split('\n').contains(exec)) return;
  files.StageRemoval(entry);
  for (const int size : sizes) {
    const QString icon = where.FormerIconFile(size);
    const RegularFileRead former = ReadRegularFile(icon, MaxIconBytes(size));
    // The sizes are those found in the package, so at() finds its member. A former icon with other
    // bytes may belong to someone else and stays.
    if (former.outcome == RegularFileRead::Outcome::Read &&
        former.bytes == members.at(IconMember(size))) {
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
                               const InstallProgress& progress, const QString& uninstallerSource) {
  // Counts the fixed steps: description, package, menu entry and finishing, and the uninstaller
  // when there is one. The icons are added once the package is read: with an uninstaller and three
  // icons the total goes from 5 to 8, and the last call reports 8 of 8.
  int total = uninstallerSource.isEmpty() ? 4 : 5;
  int done = 0;
  // The signal is checked on both sides of the callback, because the callback may process events
  // and take a while. The count goes up after the call, so it tells the steps finished before this
  // one.
  const auto report = [&](const QString& step) {
    ThrowIfEnding();
    if (progress) progress(done, total, step);
    ThrowIfEnding();
    ++done;
  };

  report(QStringLiteral("Reading the description file"));
  const Description description = ReadDescription(descriptionPath);

  // The program goes straight from the package to its new file beside its target, so that it is
  // never held in memory whole; the other members are small.
  report(QStringLiteral("Reading the package and copying the program"));
  StagedFiles files(where.JournalFile());
  std::vector<ManifestEntry> installed;
  std::map<QString, QByteArray> members;
  // The package is read inside this callback, since the open file exists only here. The members
  // and the program's manifest entry are handed out through the captured variables.
  files.StageWritten(where.programFile, kProgramFile, [&](QFile& file) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    std::vector<WantedMember> wanted(2);
    wanted[0].name = kProgramMember;
    wanted[0].maxBytes = kMaxProgramBytes;
    // Hash and size are taken from the same pieces that are written, so the manifest entry needs
    // no second reading of the file. The signal check here lets a large program be stopped midway.
    wanted[0].sink = [&](const char* data, qsizetype length) {
      ThrowIfEnding();
      if (const auto failure = WriteToFile(file, data, length)) {
        throw ESetupError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(file.fileName(), *failure));
      }
      hash.addData(QByteArrayView(data, length));
      size += length;
    };
    wanted[1].name = kDesktopEntryMember;
    wanted[1].maxBytes = kMaxDesktopEntryBytes;
    for (const int iconSize : kIconSizes) {
      WantedMember& icon = wanted.emplace_back();
      icon.name = IconMember(iconSize);
      icon.maxBytes = MaxIconBytes(iconSize);
      // A package may leave out some sizes; that at least one is present is checked below. The
      // menu entry keeps the default and is required, so the later at() for it cannot fail.
      icon.required = false;
    }
    members = ReadPackageMembers(description.packagePath, wanted);
    installed.push_back({where.programFile, hash.result().toHex(), size});
  });
  std::vector<int> sizes;
  for (const int size : kIconSizes) {
    if (!members.contains(IconMember(size))) continue;
    if (const auto reason = IconMismatchReason(members.at(IconMember(size)), size)) {
      throw ESetupError(QStringLiteral("The package \"%1\" cannot be installed: %2")
                            .arg(description.packagePath, *reason));
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) {
    QStringList icons;
    for (const int size : kIconSizes) icons << IconMember(size);
    throw ESetupError(QStringLiteral("The package \"%1\" holds no icon (%2).")
                          .arg(description.packagePath, icons.join(QStringLiteral(", "))));
  }
  // From here the total is final, as each icon that passed the check gets a step of its own.
  total += static_cast<int>(sizes.size());

  QByteArray desktopEntry = DesktopEntryForProgram(
      members.at(kDesktopEntryMember), where.programFile, QLatin1String(kApplicationId));
  if (!uninstallerSource.isEmpty()) {
    desktopEntry = WithUninstallAction(desktopEntry, where.uninstallerFile);
  }
  // Read before the commit puts the new manifest in its place. A malformed one throws here, while
  // no target has been touched.
  const auto former = ReadManifest(where.ManifestFile());

  // The menu entry is moved into place after the program and the icons, so it never points at a
  // program not yet there; the manifest comes last.
  const auto stage = [&](const QString& target, const QByteArray& data,
                         QFileDevice::Permissions permissions) {
    // Staging and recording go together, so that no file put in place through here is absent from
    // the manifest.
    files.Stage(target, data, permissions);
    installed.push_back(ManifestEntryFor(target, data));
  };
  if (!uninstallerSource.isEmpty()) {
    report(QStringLiteral("Copying the uninstaller"));
    const RegularFileRead uninstaller = ReadRegularFile(uninstallerSource, kMaxProgramBytes);
    if (uninstaller.outcome != RegularFileRead::Outcome::Read) {
      throw ESetupError(QStringLiteral("The uninstaller \"%1\" cannot be copied: %2")
                            .arg(uninstallerSource,
                                 uninstaller.reason.isEmpty() ? QStringLiteral("it is missing")
                                                              : uninstaller.reason));
    }
    stage(where.uninstallerFile, uninstaller.bytes, kProgramFile);
  }
  for (const int size : sizes) {
    report(QStringLiteral("Copying the %1\u00D7%1 icon").arg(size));
    stage(where.IconFile(size), members.at(IconMember(size)), kPlainFile);
  }
  report(QStringLiteral("Adding the menu entry"));
  stage(where.DesktopEntryFile(), desktopEntry, kPlainFile);
  if (former) {
    for (const ManifestEntry& old : *former) {
      // A former file goes only if the new installation does not write the same path, the path is
      // one of our own targets, and its content is unchanged. If the former package had a 48 pixel
      // icon and this one has none, that icon is removed unless the user has edited it.
      const bool kept = std::any_of(installed.begin(), installed.end(),
                                    [&](const ManifestEntry& e) { return e.path == old.path; });
      if (!kept && where.AllTargets().contains(old.path) &&
          StateOf(old) == FileState::AsInstalled) {
        files.StageRemoval(old.path);
      }
    }
  }
  StageRemovalOfFormerNames(files, where, members, sizes);
  // Staged directly and not through the helper above, because the manifest does not list itself.
  // Its text is made here, so every file to be listed must have been staged before.
  files.Stage(where.ManifestFile(), ManifestText(installed), kPlainFile);

  report(QStringLiteral("Finishing"));
  {
    // The last report has just checked for a signal. One that comes from here on must wait, since
    // stopping amid the moves would leave old and new files mixed.
    const SignalPolicyScope finishFirst(SignalPolicy::FinishFirst);
    files.CommitAll();
  }
  if (progress) progress(total, total, QStringLiteral("Installed"));
  return description.displayName;
}
