#pragma once
// Replacing a file's contents so that a crash or a full disk never leaves a part of it: readers
// see the old file or the new one.

#include <filesystem>
#include <string_view>

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`. A file
// that existed keeps its permission bits; a new one gets 0666 less the umask, like any file this
// user creates. False, with `file` untouched, no temporary left and errno naming the cause, on
// failure.
bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// Makes a rename in `folder` itself durable; a folder that refuses is no reason to fail.
void SyncFolder(const std::filesystem::path& folder);
