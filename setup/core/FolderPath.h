#pragma once
// Making the folders of a path so that nobody else may change what we make, whatever the umask.

#include <sys/types.h>

#include <QString>

// Makes `path` and every missing folder on the way to it, each prefix of the path as written in
// turn ("mkdir -p"), so that a path such as "link/../x" is made where the kernel finds it. A folder
// made here gets `mode` (which the umask may only narrow); folders already there stay as they
// are. Throws ESetupError naming the folder and the reason when one cannot be made or the path
// does not end in a folder.
void MakeFolderPath(const QString& path, mode_t mode);

// The modes for folders we make: the XDG base folders (and any missing one above them) are the
// user's alone, as the base directory rules ask; a folder of ours below them is readable by all
// and writable by its owner only.
inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kSharedFolderMode = 0755;
