#pragma once
// Integers as the setup data writes them: decimal or hexadecimal.

#include <QStringView>
#include <cstdint>
#include <optional>

// A 32-bit integer written as signed decimal, as "$" + hexadecimal, or as "0x"/"0X" +
// hexadecimal; nothing else (no blanks, no empty text) is a number. Hexadecimal covers the full
// 32 bits, so "0xFFFFFFFF" is -1.
std::optional<std::int32_t> ParseIntegerText(QStringView text);
