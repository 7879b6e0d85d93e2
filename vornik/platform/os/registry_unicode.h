#pragma once
// Names and text of the registry store: UTF-16 in memory, UTF-8 in the file.

#include <optional>
#include <string>
#include <string_view>

// Key and value names compare without regard to ASCII case, as on the handheld.
bool SameRegistryName(std::u16string_view a, std::u16string_view b);

// Nullopt for text that is not well-formed (a lone surrogate, an invalid UTF-8 sequence).
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// Whether text survives a round trip through one line of the file: well-formed and free of
// control characters other than tab.
bool IsSingleLineText(std::u16string_view text);
