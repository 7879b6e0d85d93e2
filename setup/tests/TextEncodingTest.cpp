/*
 * Runs DecodeSetupText over a table of raw byte strings and compares each result with the expected
 * UTF-16 text. One word comes both as UTF-8 and as Windows-1252 and must decode alike; other rows
 * sit on the border between the two.
 */
#include <gtest/gtest.h>

#include "core/TextEncoding.h"

namespace {

struct DecodeCase {
  const char* name;
  const char* bytes;
  const char16_t* expected;
};

// GoogleTest finds this overload through the namespace of DecodeCase, so the two must stay
// together.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeSetupTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSetupTextTest, PicksUtf8OnlyWhenValid) {
  const auto& param = GetParam();
  EXPECT_EQ(DecodeSetupText(param.bytes), QString::fromUtf16(param.expected));
}

// Literals are split before "e" because a hex escape takes in every hex digit after it: "\x9Fe"
// would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeSetupTextTest,
    testing::Values(DecodeCase{"Ascii", "plain", u"plain"},
                    DecodeCase{"Utf8",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e",
                               u"Gr\u00FC\u00DFe"},
                    DecodeCase{"Windows1252",
                               "Gr\xFC\xDF"
                               "e",
                               u"Gr\u00FC\u00DFe"},
                    // A valid UTF-8 text with one stray 1252 byte is 1252 throughout.
                    DecodeCase{"MixedIsWindows1252", "\xC3\xBC \x80", u"\u00C3\u00BC \u20AC"},
                    DecodeCase{"CurlyQuotes", "\x93quoted\x94 \x9F", u"\u201Cquoted\u201D \u0178"},
                    DecodeCase{"CodePageHoles", "\x81\x8D", u"\u0081\u008D"},
                    // A UTF-8 sequence cut off at the end is not UTF-8.
                    DecodeCase{"TruncatedUtf8", "caf\xC3", u"caf\u00C3"}));

}  // namespace
