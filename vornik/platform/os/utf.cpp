/*
 * Converts text between UTF-16 and UTF-8 one code point at a time. Both directions share one loop,
 * Convert, which is handed a reader that decodes at an index and moves it on, and an appender that
 * encodes the result. A reader that meets ill-formed input still moves one unit, so the loop ends;
 * Convert then puts in U+FFFD or gives up, as its caller chose.
 */
#include "platform/os/utf.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// 0 for a byte that cannot start a sequence.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// Reads the code point at `i` and moves past it; false (moving one unit on) when ill-formed.
bool NextFromUtf16(std::u16string_view text, std::size_t& i, char32_t& c) {
  c = text[i++];
  if (IsHighSurrogate(c)) {
    // The unit after an unpaired high surrogate is left unread, so it is decoded afresh: D800 0041
    // fails once, then gives 'A'.
    if (i >= text.size() || !IsLowSurrogate(text[i])) return false;
    // For D83D DE00: 0x3D << 10 is 0xF400, and adding 0x200 and 0x10000 gives U+1F600.
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00u);
    return true;
  }
  return !IsLowSurrogate(c);
}

bool NextFromUtf8(std::string_view text, std::size_t& i, char32_t& c) {
  auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = SequenceLength(lead);
  // Tested before the later bytes are touched, so a sequence cut short by the end of the text is
  // not read past it.
  if (length == 0 || i + length > text.size()) {
    ++i;
    return false;
  }
  // The mask keeps the lead's payload bits: E2 & 0x0F is 2, and 82 AC then bring it to 0x20AC.
  c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
  if (c < kSmallest[length] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
    ++i;
    return false;
  }
  i += length;
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// Converts, replacing what is ill-formed when `lenient`, else giving up.
template <typename Out, typename In, typename Next, typename Append>
std::optional<Out> Convert(In text, bool lenient, Next next, Append append) {
  Out out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    if (!next(text, i, c)) {
      if (!lenient) return std::nullopt;
      c = kReplacement;
    }
    append(out, c);
  }
  return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  // A lenient Convert has no path to nullopt, so the result can be dereferenced unchecked.
  return *Convert<std::string>(text, true, NextFromUtf16, AppendUtf8);
}

std::u16string ToUtf16(std::string_view text) {
  return *Convert<std::u16string>(text, true, NextFromUtf8, AppendUtf16);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  return Convert<std::string>(text, false, NextFromUtf16, AppendUtf8);
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  return Convert<std::u16string>(text, false, NextFromUtf8, AppendUtf16);
}
