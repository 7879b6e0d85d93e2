#pragma once
// Conversions between the game's UTF-16 text and the desktop's UTF-8.

#include <string>
#include <string_view>

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
