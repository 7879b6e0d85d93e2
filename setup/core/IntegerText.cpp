/*
 * Turns text into a 32-bit signed integer, choosing hexadecimal by a leading "0x", "0X" or "$" and
 * decimal otherwise. Blanks, stray characters and values out of range give no result.
 */
#include "core/IntegerText.h"

namespace {

std::optional<std::int32_t> ParseHex(QStringView digits) {
  if (digits.isEmpty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const QChar c : digits) {
    const char16_t u = c.unicode();
    int digit = 0;
    if (u >= u'0' && u <= u'9') {
      digit = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
      digit = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
      digit = u - u'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Testing after each digit keeps the 64-bit value from overflowing, however long the text is.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // Hexadecimal covers the full 32 bits, so "$FFFFFFFF" gives -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(QStringView text) {
  bool negative = false;
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text = text.sliced(1);
  }
  if (text.isEmpty()) return std::nullopt;
  std::int64_t value = 0;
  for (const QChar c : text) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
    // One above INT32_MAX is let through so that "-2147483648" can pass; without the minus sign
    // the range test below refuses it.
    if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(QStringView text) {
  // A bare "0x" is too short for this branch and fails as decimal at the "x".
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    return ParseHex(text.sliced(2));
  }
  if (!text.isEmpty() && text.front() == u'$') return ParseHex(text.sliced(1));
  return ParseDecimal(text);
}
