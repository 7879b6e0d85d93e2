/*
 * Checks both directions of UTF-8 and UTF-16 conversion, the lenient functions that substitute
 * U+FFFD beside the strict ones that return no value.
 */
#include "platform/os/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, LenientConversionReplacesWhatIsIllFormedAndKeepsTheRest) {
  EXPECT_EQ(ToUtf8(u"Gr\u00FC\u00DFe \U0001F40D"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xF0\x9F\x90\x8D");
  EXPECT_EQ(ToUtf16("Gr\xC3\xBC\xC3\x9F"
                    "e \xF0\x9F\x90\x8D"),
            u"Gr\u00FC\u00DFe \U0001F40D");

  const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(ToUtf8(loneSurrogate),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_FALSE(Utf16ToUtf8(loneSurrogate).has_value());

  // A cut-off sequence, an overlong slash, an encoded surrogate and an impossible byte; only the
  // first replacement is compared, since decoders may emit more than one.
  for (const char* broken : {"a\xC3", "a\xC0\xAF", "a\xED\xA0\x80", "a\xFF"}) {
    EXPECT_EQ(ToUtf16(broken).substr(0, 2), u"a\uFFFD") << broken;
    EXPECT_FALSE(Utf8ToUtf16(broken).has_value()) << broken;
  }
}

}  // namespace
