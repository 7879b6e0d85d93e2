#pragma once
// The registry store on disk: registry.reg in the device folder.

#include <cstdint>
#include <filesystem>

#include "platform/os/registry_text.h"

// A larger file is read only up to here, so a damaged file cannot exhaust memory.
constexpr std::uintmax_t kRegistryMaxFileBytes = 32 * 1024 * 1024;

std::filesystem::path RegistryFilePath(const std::filesystem::path& deviceFolder);

// A missing or unreadable file reads as empty.
RegistryContents ReadRegistryFile(const std::filesystem::path& file);

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`, so
// readers see the old or the new text, never a part. False (and `file` untouched) on failure.
bool WriteRegistryFile(const std::filesystem::path& file, const RegistryContents& contents);
