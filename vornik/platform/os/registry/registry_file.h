#pragma once
// The registry store on disk: registry.reg in the device folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os/registry/registry_text.h"

// A larger file is read only up to here, so a damaged file cannot exhaust memory or time: the
// game's own values take under 1 KB, and this is a thousand times that.
constexpr std::uintmax_t kRegistryMaxFileBytes = 1024 * 1024;

std::filesystem::path RegistryFilePath(const std::filesystem::path& deviceFolder);

struct RegistryFileReading {
  RegistryContents contents;  // every value that parsed
  std::string damage;         // why the file was not read completely; empty when it was
};

// A missing file reads as empty and complete. A file that cannot be opened or read, is larger
// than the limit or holds lines that do not parse gives what parsed and says why.
RegistryFileReading ReadRegistryFile(const std::filesystem::path& file);

// Renames a file that was not read completely to "<name>.damaged-<UTC time>", so that a new one
// can be written without losing anything. The new name, or empty when the rename failed.
std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file);

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`, so
// readers see the old or the new text, never a part. False (`file` untouched, errno naming the
// cause) on failure.
bool WriteRegistryFile(const std::filesystem::path& file, std::string_view text);
