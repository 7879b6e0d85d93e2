/*
 * Checks the conversion between registry contents in memory and the REGEDIT4 text, in both
 * directions. FormatRegistryText is compared with exact text and its output is fed back to
 * ParseRegistryText, which must return the same names and data. Other tests parse handwritten and
 * damaged text; for the latter, ParseRegistryTextReporting also counts the lines it could not use.
 * Small helpers build the byte vectors, as values are held as raw bytes whatever their type.
 */
#include "platform/os/registry/registry_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/os/tests/lazy_text.h"

namespace {

using ::testing::HasSubstr;

std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

// Splits each UTF-16 unit with the low byte first, so u"ab" gives 61 00 62 00. A character outside
// the basic plane is two units and gives four bytes.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

RegistryContents OneKey(std::vector<RegistryValue> values) {
  return {RegistryKeyEntry{u"HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik",
                           std::move(values)}};
}

// The short dword form is only for exactly four bytes; the eight bytes under the same type fall
// back to hex(4). A text that consists of its terminator alone is written as an empty pair of
// quotes.
TEST(RegistryText, WritesTheDocumentedLayout) {
  std::string text = FormatRegistryText(OneKey({
      {u"ikHS", 4, Bytes({0xd2, 0x04, 0, 0})},
      {u"fkNone", 4, Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
      {u"skNone", 1, Bytes({0, 0})},
  }));
  EXPECT_EQ(text,
            "REGEDIT4\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
            "\"ikHS\"=dword:000004d2\n"
            "\"fkNone\"=hex(4):00,00,00,00,00,00,00,00\n"
            "\"skNone\"=\"\"\n\n");
}

struct RoundTripCase {
  const char* label;
  DWORD type;
  std::vector<BYTE> data;
  const char* form;  // how the value's data starts in the file
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.label;
}

class RegistryRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RegistryRoundTrip, KeepsTypeAndBytes) {
  const RoundTripCase& c = GetParam();
  // The name contains a quote and a backslash, so every case also tests the escaping of names,
  // whatever its data.
  std::string text = FormatRegistryText(OneKey({{u"v\"al\\ue", c.type, c.data}}));
  // Only the start of the data is compared. Cases whose form ends in a line break pin the whole
  // value, which matters for empty data.
  EXPECT_THAT(text, HasSubstr(std::string("\"v\\\"al\\\\ue\"=") + c.form)) << text;
  RegistryContents back = ParseRegistryText(text);
  // These have to be ASSERTs, because the lines below index into the vectors.
  ASSERT_EQ(back.size(), 1u) << text;
  ASSERT_EQ(back[0].values.size(), 1u) << text;
  EXPECT_EQ(back[0].values[0].name, u"v\"al\\ue");
  EXPECT_EQ(back[0].values[0].type, c.type);
  EXPECT_EQ(back[0].values[0].data, c.data) << text;
}

// Adds the one null unit that stored text normally ends with. Without it, or with a second null
// inside, the value is written as hex(1).
std::vector<BYTE> Terminated(std::u16string text) {
  text.push_back(u'\0');
  return Utf16Bytes(text);
}

std::vector<BYTE> Counting(std::size_t n) {
  std::vector<BYTE> out(n);
  // The cast keeps the low eight bits, so the pattern wraps: index 36 gives 252 and index 37 gives
  // 3. Neighbouring bytes always differ, so a lost or doubled byte in a long value shows up.
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<BYTE>(i * 7);
  return out;
}

// Quotes are used for type 1 only when the bytes are whole, valid UTF-16 units with a single null
// at the end and no line break; anything else goes to hex so that no byte is lost. The number in
// brackets is itself hexadecimal, so type 11 appears as hex(b), while type 3 has no brackets.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryRoundTrip,
    ::testing::Values(
        RoundTripCase{"dword", 4, Bytes({0x78, 0x56, 0x34, 0x12}), "dword:12345678"},
        RoundTripCase{"dwordEightBytes", 4, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), "hex(4):01,02"},
        RoundTripCase{"dwordShort", 4, Bytes({1, 2}), "hex(4):01,02"},
        RoundTripCase{"binary", 3, Bytes({0, 0xff, 0x10}), "hex:00,ff,10"},
        RoundTripCase{"binaryEmpty", 3, {}, "hex:\n"},
        RoundTripCase{"binaryLong", 3, Counting(300), "hex:00,07"},
        RoundTripCase{"none", 0, Bytes({9}), "hex(0):09"},
        RoundTripCase{"qword", 11, Bytes({1, 0, 0, 0, 0, 0, 0, 0}), "hex(b):01"},
        RoundTripCase{"text", 1, Terminated(u"Caf\u00e9 \U0001F40D"),
                      "\"Caf\xC3\xA9 \xF0\x9F\x90\x8D\""},
        RoundTripCase{"textEscapes", 1, Terminated(u"C:\\a \"b\"\\"), "\"C:\\\\a \\\"b\\\"\\\\\""},
        RoundTripCase{"textEmpty", 1, Terminated(u""), "\"\"\n"},
        RoundTripCase{"textUnterminated", 1, Utf16Bytes(u"ab"), "hex(1):61,00,62,00\n"},
        RoundTripCase{"textEmbeddedNull", 1, Terminated(std::u16string(u"a\0b", 3)), "hex(1):"},
        RoundTripCase{"textOddLength", 1, Bytes({0x61, 0, 0}), "hex(1):61,00,00\n"},
        RoundTripCase{"textLoneSurrogate", 1, Terminated(u"\xD800"), "hex(1):00,d8"},
        RoundTripCase{"textLineBreak", 1, Terminated(u"a\nb"), "hex(1):61,00,0a"},
        RoundTripCase{"textNoBytes", 1, {}, "hex(1):\n"},
        RoundTripCase{"expandString", 2, Terminated(u"%x%"), "hex(2):25,00"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RegistryText, KeepsEveryKeyAndValueInOrder) {
  // Includes a value with an empty name and a key without values, both of which must survive the
  // round trip in their places.
  RegistryContents contents = {
      {u"HKEY_LOCAL_MACHINE\\A", {{u"one", 4, Bytes({1, 0, 0, 0})}, {u"", 3, Bytes({2})}}},
      {u"HKEY_CURRENT_USER\\B\\C", {{u"two", 1, Terminated(u"x")}}},
      {u"HKEY_LOCAL_MACHINE\\Empty", {}},
  };
  RegistryContents back = ParseRegistryText(FormatRegistryText(contents));
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t k = 0; k < contents.size(); ++k) {
    EXPECT_EQ(back[k].path, contents[k].path);
    ASSERT_EQ(back[k].values.size(), contents[k].values.size());
    for (std::size_t v = 0; v < contents[k].values.size(); ++v) {
      EXPECT_EQ(back[k].values[v].name, contents[k].values[v].name);
      EXPECT_EQ(back[k].values[v].data, contents[k].values[v].data);
    }
  }
}

TEST(RegistryText, ReadsWhatPeopleWriteByHand) {
  // Combines a byte order mark, CRLF line ends, doubled and trailing backslashes in a path, stray
  // spaces, a hex list continued on the next line and single hex digits.
  RegistryContents back = ParseRegistryText(
      "\xEF\xBB\xBFREGEDIT4\r\n"
      "; a comment\r\n"
      "\r\n"
      "[hkey_local_machine\\\\Software\\Game\\]\r\n"
      "  \"Wide\" = hex:01,02,\\\r\n"
      "     03 , 4\r\n"
      "\"N\"=dword:1\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\game]\r\n"
      "\"n\"=dword:2\r\n");
  // The second section names the same key in another case, so its value joins the first entry,
  // which keeps the path as it was first spelled.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].path, u"hkey_local_machine\\Software\\Game");
  ASSERT_EQ(back[0].values.size(), 2u);
  EXPECT_EQ(back[0].values[0].data, Bytes({1, 2, 3, 4}));
  EXPECT_EQ(back[0].values[1].data, Bytes({2, 0, 0, 0}));  // the later line wins
}

struct DamageCase {
  const char* label;
  LazyText text;
  std::size_t valuesKept;    // of the values "a"=dword:1 and "b"=dword:2 around the damage
  std::size_t damagedLines;  // a missing header counts as one
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.label;
}

class RegistryDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RegistryDamage, KeepsWhatParsesAndCountsTheRest) {
  const DamageCase& c = GetParam();
  ParsedRegistry back = ParseRegistryTextReporting(c.text.Get());
  std::size_t values = 0;
  // Sums over all keys, since damage may leave a value under another key or leave no key at all.
  for (const auto& key : back.contents) values += key.values.size();
  EXPECT_EQ(values, c.valuesKept);
  EXPECT_EQ(back.damagedLines, c.damagedLines);
}

// Ends in a line break after one good value, so a case can append just its damage and still expect
// "a" to be kept.
const std::string kKey = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"a\"=dword:1\n";

// A bad key line also costs the values below it: with no key to belong to, they count as damaged
// too, which gives 2 for the deleted and unclosed keys. The wrong header also gives 2, one for the
// missing header and one for the line itself. The path \-K is refused because without its leading
// backslash it would be written as [-K], which reads as a deletion.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDamage,
    ::testing::Values(
        DamageCase{"complete", kKey + "; note\n\n\"b\"=dword:2\n", 2, 0},
        DamageCase{"empty", "", 0, 0},
        DamageCase{"wrongHeader", "REGEDIT5\n[HKEY_LOCAL_MACHINE\\K]\n\"a\"=dword:1\n", 1, 2},
        DamageCase{"noHeader", "[HKEY_LOCAL_MACHINE\\K]\n\"a\"=dword:1\n\"b\"=dword:2\n", 2, 1},
        DamageCase{"truncatedInValue", kKey + "\"b\"=dwo", 1, 1},
        DamageCase{"truncatedInContinuation", kKey + "\"b\"=hex:01,\\", 1, 1},
        DamageCase{"badHex", kKey + "\"b\"=hex:0g\n", 1, 1},
        DamageCase{"hexTooLong", kKey + "\"b\"=hex:123\n", 1, 1},
        DamageCase{"dwordTooLong", kKey + "\"b\"=dword:123456789\n", 1, 1},
        DamageCase{"badType", kKey + "\"b\"=hex(zz):01\n", 1, 1},
        DamageCase{"unterminatedString", kKey + "\"b\"=\"abc\n", 1, 1},
        DamageCase{"unterminatedName", kKey + "\"b=dword:2\n", 1, 1},
        DamageCase{"oddEscape", kKey + "\"b\"=\"a\\qb\"\n", 1, 1},
        DamageCase{"trailingJunk", kKey + "\"b\"=\"ab\"x\n", 1, 1},
        DamageCase{"invalidUtf8", kKey + "\"b\"=\"\xC0\xAF\"\n", 1, 1},
        DamageCase{"strayText", kKey + "stray words\n\"b\"=dword:2\n", 2, 1},
        DamageCase{"valueBeforeKey", "REGEDIT4\n\"b\"=dword:2\n[HKEY_LOCAL_MACHINE\\K]\n", 0, 1},
        DamageCase{"deletedKey", "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\K]\n\"b\"=dword:2\n", 0, 2},
        DamageCase{"keyThatReadsBackAsADeletion", "REGEDIT4\n[\\-K]\n\"b\"=dword:2\n", 0, 2},
        DamageCase{"unclosedKey", kKey + "[HKEY_LOCAL_MACHINE\\L\n\"b\"=dword:2\n", 1, 2},
        DamageCase{"binaryGarbage", kKey + std::string("\0\xff\x01[\"\\\n\x80=\"", 10) + "\n", 1,
                   1},
        DamageCase{"hugeLine",
                   +[] {
                     // The zeros alone fill the line limit, so with the name in front the line is
                     // too long. It is dropped as one damaged line and reading resumes after it:
                     // "a" and "c" make the two values kept.
                     return kKey + "\"b\"=hex:" + std::string(kRegistryMaxLineBytes, '0') +
                            "\n\"c\"=dword:3\n";
                   },
                   2, 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
