/*
 * Loads the registry text from disk into parsed contents, moves a damaged file out of the way and
 * replaces the file with new text. Reading always returns a result: whatever parsed, plus a damage
 * text that stays empty for a missing file. Writing replaces whatever is at the path, so a caller
 * that wants to keep a damaged file must call SetDamagedFileAside before WriteRegistryFile.
 */
#include "platform/os/registry/registry_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os/files/file_replace.h"

std::filesystem::path RegistryFilePath(const std::filesystem::path& deviceFolder) {
  return deviceFolder / "registry.reg";
}

RegistryFileReading ReadRegistryFile(const std::filesystem::path& file) {
  RegistryFileReading reading;
  // Without O_NONBLOCK a FIFO in the file's place would wait here for a writer for ever.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) reading.damage = std::string("cannot be opened: ") + std::strerror(errno);
    return reading;
  }
  struct stat info {};
  // The check goes through the open descriptor, so it is about the very file that is read below,
  // even if the path changes meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    reading.damage = "is not a regular file";
    return reading;
  }
  std::string text;
  char buffer[64 * 1024];
  // Reading goes on at exactly the limit, so only a file with at least one byte more ends up above
  // it and is reported as too large.
  while (text.size() <= kRegistryMaxFileBytes) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reading.damage = std::string("cannot be read: ") + std::strerror(errno);
    // After a read error the bytes already gathered are still parsed below.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (text.size() > kRegistryMaxFileBytes) {
    // Only whole lines of the part that is read count.
    text.resize(kRegistryMaxFileBytes);
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    reading.damage = "is larger than " + std::to_string(kRegistryMaxFileBytes) + " bytes";
  }
  ParsedRegistry parsed = ParseRegistryTextReporting(text);
  reading.contents = std::move(parsed.contents);
  // An earlier reason wins: a file that was cut short keeps its size message even when lines in it
  // also failed.
  if (reading.damage.empty() && parsed.damagedLines > 0) {
    reading.damage = "has " + std::to_string(parsed.damagedLines) +
                     (parsed.damagedLines == 1 ? " line" : " lines") + " that did not parse";
  }
  return reading;
}

namespace {

// rename(2) that never replaces `to`; EINVAL where the system has no such rename.
int RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  (void)from;
  (void)to;
  errno = EINVAL;
  return -1;
#endif
}

}  // namespace

std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = file.string() + ".damaged-" + stamp;
  for (int attempt = 1; attempt < 100; ++attempt) {
    std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    // Never over an earlier copy: that one holds what an earlier damaged file had.
    int moved = RenameNoReplace(file.c_str(), aside.c_str());
    if (moved != 0 && errno == EINVAL) {  // a file system without the no-replace rename
      std::error_code ignored;
      // Setting errno to EEXIST makes a taken name look like a refused rename, so the loop goes on
      // to the next suffix: none, then "-2" up to "-99".
      moved = std::filesystem::exists(aside, ignored) ? (errno = EEXIST, -1)
                                                      : ::rename(file.c_str(), aside.c_str());
    }
    if (moved == 0) {
      SyncFolder(file.parent_path().empty() ? "." : file.parent_path());
      return aside;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool WriteRegistryFile(const std::filesystem::path& file, std::string_view text) {
  return ReplaceFileContents(file, text);
}
