/*
 * Judges paths by their text and by a walk through open folder descriptors, so that a folder
 * already passed cannot be swapped for another during the walk.
 */
#include "FolderWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>

bool IsPlainAbsolutePath(const QString& path) {
  if (!path.startsWith(u'/')) return false;
  const QStringList parts = path.sliced(1).split(u'/');
  return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
    return part.isEmpty() || part == u"." || part == u"..";
  });
}

bool HasLinkOnTheWay(const QString& base, const QString& folder) {
  // The added slash keeps "/home/ab" from counting as below "/home/a"; a folder outside the base
  // is reported as if it had a link.
  if (!folder.startsWith(base + u'/') && folder != base) return true;
  int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;
  const QStringList below = folder.sliced(base.size()).split(u'/', Qt::SkipEmptyParts);
  for (const QString& name : below) {
    // O_NOFOLLOW covers just the last component, hence one name per call.
    const int next = ::openat(fd, QFile::encodeName(name).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (next < 0) return error != ENOENT;  // ELOOP for a link, ENOTDIR for a file
    fd = next;
  }
  ::close(fd);
  return false;
}
