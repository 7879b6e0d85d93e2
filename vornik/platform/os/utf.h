#pragma once
// Conversions between the game's UTF-16 text and the desktop's UTF-8.

#include <optional>
#include <string>
#include <string_view>

// Lenient: ill-formed parts (a lone surrogate, a broken UTF-8 sequence) become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

// Strict: nullopt for text that is not well-formed.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
