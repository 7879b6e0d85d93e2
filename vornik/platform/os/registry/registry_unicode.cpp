/*
 * Compares and folds registry names by ASCII case and checks that text fits on one line of the
 * file.
 */
#include "platform/os/registry/registry_unicode.h"

#include "platform/os/utf.h"

namespace {

// Letters beyond ASCII stay as they are, so É and é remain different names.
char16_t FoldAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c;
}

}  // namespace

bool SameRegistryName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::u16string FoldedRegistryName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldAscii(c);
  return folded;
}

bool IsSingleLineText(std::u16string_view text) {
  for (char16_t c : text) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) return false;
  }
  // The conversion serves only as a test for well-formed UTF-16.
  return Utf16ToUtf8(text).has_value();
}
