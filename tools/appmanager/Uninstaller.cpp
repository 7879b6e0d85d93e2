/*
 * Sorts the files listed in the manifest by their present state and removes the unchanged ones
 * together with the manifest. The loop only records removals, so leaving it by an exception
 * changes no target; the files themselves go in CommitAll.
 */
#include "Uninstaller.h"

#include "EndingSignals.h"
#include "Manifest.h"
#include "StagedFiles.h"
#include "core/SetupError.h"

UninstallResult UninstallForUser(const InstallLocations& where) {
  const auto manifest = ReadManifest(where.ManifestFile());
  if (!manifest) {
    throw ESetupError(QStringLiteral("Nothing is installed for this user (there is no list of "
                                     "installed files, \"%1\").")
                          .arg(where.ManifestFile()));
  }
  const QStringList ours = where.AllTargets();
  UninstallResult result;
  StagedFiles files(where.JournalFile());
  for (const ManifestEntry& entry : *manifest) {
    ThrowIfEnding();
    // A manifest naming other files was not written by this program: they are never removed.
    const FileState state = ours.contains(entry.path) ? StateOf(entry) : FileState::Changed;
    if (state == FileState::AsInstalled) {
      files.StageRemoval(entry.path);
      result.removed << entry.path;
    } else if (state == FileState::Changed) {
      result.changed << entry.path;
    } else {
      result.missing << entry.path;
    }
  }
  // The manifest goes last and even when changed files stay behind, so those are no longer listed
  // afterwards.
  files.StageRemoval(where.ManifestFile());
  // Up to this point ThrowIfEnding could still stop the work; the scope covers the commit until
  // the function returns.
  const SignalPolicyScope finishFirst(SignalPolicy::FinishFirst);
  files.CommitAll();
  return result;
}
