#pragma once
// Paths judged as the kernel resolves them: folders walked one at a time, links not followed.

#include <QString>

// Whether `path` is absolute and has no empty, "." or ".." component: its reading by the kernel
// then differs from its text only where a symbolic link is met.
bool IsPlainAbsolutePath(const QString& path);

// Whether one of the folders from `base` (excluded: it is opened as the kernel finds it) down to
// `folder` is a symbolic link or not a folder. Each is opened with openat and O_NOFOLLOW from the
// one above, so what is judged is what the kernel meets. A folder that does not exist ends the
// walk: nothing below it can be acted on. `folder` must lie below `base`.
bool HasLinkOnTheWay(const QString& base, const QString& folder);
