/*
 * Loads registry contents from a file and saves them by way of a temporary file. Saving goes in a
 * fixed order: write, flush, close, rename, then flush the folder, and a failure before the rename
 * takes effect leaves the old file in place.
 */
#include "platform/os/registry_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a folder that refuses is no reason to report failure.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path RegistryFilePath(const std::filesystem::path& deviceFolder) {
  return deviceFolder / "registry.reg";
}

RegistryContents ReadRegistryFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text;
  char buffer[64 * 1024];
  // The last read usually comes up short and sets the stream's fail state, so the loop goes by the
  // byte count to keep that final piece.
  while (text.size() < kRegistryMaxFileBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > kRegistryMaxFileBytes) text.resize(kRegistryMaxFileBytes);
  return ParseRegistryText(text);
}

bool WriteRegistryFile(const std::filesystem::path& file, const RegistryContents& contents) {
  std::string text = FormatRegistryText(contents);
  std::string temporary = file.string() + ".XXXXXX";
  // Fills in the X's in place, so the string then names the real file. Being in the same folder
  // keeps the rename within one file system.
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // The close comes first in the expression so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(file.parent_path().empty() ? "." : file.parent_path());
  return true;
}
