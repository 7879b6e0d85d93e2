#pragma once
// The registry store's file format: REGEDIT4 text that keeps each value's type and exact bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/types.h"

struct RegistryValue {
  std::u16string name;  // empty for the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegistryKeyEntry {
  std::u16string path;  // with its root, "HKEY_LOCAL_MACHINE\Software\..."
  std::vector<RegistryValue> values;
};

using RegistryContents = std::vector<RegistryKeyEntry>;

// A longer logical line (continuations joined) is skipped, which bounds the parser's memory.
constexpr std::size_t kRegistryMaxLineBytes = 2 * 1024 * 1024;

std::string FormatRegistryText(const RegistryContents& contents);

// What a text held: everything that parses, and how many lines did not (a missing REGEDIT4
// header counts as one).
struct ParsedRegistry {
  RegistryContents contents;
  std::size_t damagedLines = 0;
};

// What parses is kept; a line that does not is skipped and counted.
ParsedRegistry ParseRegistryTextReporting(std::string_view text);
RegistryContents ParseRegistryText(std::string_view text);
