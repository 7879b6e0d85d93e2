/*
 * Turns registry contents into REGEDIT4 text and back. Writing walks the keys in order and gives
 * each value the readable form that restores the same bytes, or a hex list when there is none.
 * Reading joins continued physical lines into logical ones and hands them in file order to a
 * parser, which remembers the current key between lines. A line that cannot be read is skipped and
 * counted, and reading goes on with the next.
 */
#include "platform/os/registry/registry_text.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "platform/os/registry/registry_unicode.h"

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr DWORD kTypeSz = 1;
constexpr DWORD kTypeBinary = 3;
constexpr DWORD kTypeDword = 4;
constexpr std::size_t kHexBytesPerLine = 25;

// ---- writing ----

void AppendQuoted(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// The text of a REG_SZ value when its bytes are exactly one terminated, well-formed string.
std::optional<std::string> PlainText(const std::vector<BYTE>& data) {
  // Two bytes are the least a string can have, the terminator alone, which is written as "". Empty
  // data is refused here and ends up as "hex(1):", so the two stay distinct in the file.
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text(data.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  // ParseData adds a terminator to every quoted string. Text stored without one has to go out as
  // hex, or it would come back two bytes longer.
  if (text.back() != u'\0') return std::nullopt;
  text.pop_back();
  // A null in the middle or a line break has no escape in the quoted form, so such text is left to
  // the hex form too.
  if (text.find(u'\0') != std::u16string::npos || !IsSingleLineText(text)) return std::nullopt;
  return Utf16ToUtf8(text);
}

// The type is written in hex, so type 11 gives "hex(b):". Empty data leaves nothing after the
// colon, which ParseHexList reads back as zero bytes.
void AppendHex(std::string& out, DWORD type, const std::vector<BYTE>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  if (type == kTypeBinary) {
    out += "hex:";
  } else {
    char typeText[16];
    std::snprintf(typeText, sizeof typeText, "hex(%x):", static_cast<unsigned>(type));
    out += typeText;
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The break falls before bytes 25, 50 and so on. The backslash makes the reader join the next
    // line, and the two blanks of indent are trimmed there.
    if (i > 0) out += (i % kHexBytesPerLine == 0) ? ",\\\n  " : ",";
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0xF];
  }
}

// The short forms are used only when they lose nothing: a DWORD that is not exactly 4 bytes long
// is written as "hex(4):" with the bytes it has.
void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, Utf16ToUtf8(value.name).value_or(std::string()));
  }
  out += '=';
  if (value.type == kTypeDword && value.data.size() == 4) {
    char dword[32];
    // Bytes are stored lowest first: 78 56 34 12 becomes dword:12345678. The top byte is widened
    // to unsigned before its shift, so that 0x80 and above do not land in the sign bit of an int.
    std::uint32_t v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                      (static_cast<std::uint32_t>(value.data[3]) << 24);
    std::snprintf(dword, sizeof dword, "dword:%08x", static_cast<unsigned>(v));
    out += dword;
  } else if (auto text = value.type == kTypeSz ? PlainText(value.data) : std::nullopt) {
    AppendQuoted(out, *text);
  } else {
    AppendHex(out, value.type, value.data);
  }
  out += '\n';
}

// ---- reading ----

bool IsBlank(char c) {
  // Counting '\r' as a blank is what lets files with CRLF line ends be read.
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to `maxDigits` hex digits, nothing else.
std::optional<std::uint32_t> ParseHexNumber(std::string_view s, std::size_t maxDigits) {
  // The digit limit keeps the shifts below from pushing bits out: callers pass 2 for a byte and 8
  // for a 32-bit number.
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v;
}

// A quoted string at the start of `s`, escapes undone; `s` is left after the closing quote.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      // The caller's view moves only on success; after a failure it still starts at the opening
      // quote.
      s.remove_prefix(i + 1);
      return out;
    }
    if (c == '\\') {
      // Just the two escapes that AppendQuoted writes are accepted. Any other backslash makes the
      // whole string unreadable instead of being guessed at.
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return std::nullopt;
      c = s[++i];
    }
    out += c;
  }
  return std::nullopt;  // unterminated
}

std::vector<BYTE> ToBytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

// An empty list is valid and gives no bytes, but an empty item is not: "01," fails because nothing
// follows the comma.
std::optional<std::vector<BYTE>> ParseHexList(std::string_view s) {
  std::vector<BYTE> bytes;
  s = Trim(s);
  if (s.empty()) return bytes;
  while (true) {
    std::size_t comma = s.find(',');
    auto byte = ParseHexNumber(Trim(s.substr(0, comma)), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(*byte));
    if (comma == std::string_view::npos) return bytes;
    s.remove_prefix(comma + 1);
  }
}

// The type and bytes after "name=", or nullopt for data this store does not understand.
std::optional<RegistryValue> ParseData(std::string_view s) {
  RegistryValue value;
  if (s.starts_with('"')) {
    auto utf8 = TakeQuoted(s);
    if (!utf8 || !Trim(s).empty()) return std::nullopt;
    auto text = Utf8ToUtf16(*utf8);
    if (!text) return std::nullopt;
    // The file form leaves the terminator out, so it is put back here: "Hi" becomes 48 00 69 00 00
    // 00.
    text->push_back(u'\0');
    value.type = kTypeSz;
    value.data = ToBytes(*text);
    return value;
  }
  if (s.starts_with("dword:")) {
    // Fewer than 8 digits are accepted: "dword:1f" gives the bytes 1f 00 00 00.
    auto v = ParseHexNumber(Trim(s.substr(6)), 8);
    if (!v) return std::nullopt;
    value.type = kTypeDword;
    value.data = {static_cast<BYTE>(*v), static_cast<BYTE>(*v >> 8), static_cast<BYTE>(*v >> 16),
                  static_cast<BYTE>(*v >> 24)};
    return value;
  }
  if (s.starts_with("hex:")) {
    value.type = kTypeBinary;
    s.remove_prefix(4);
  } else if (s.starts_with("hex(")) {
    std::size_t close = s.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    // For "hex(b):01" the bracket closes at 5, so one digit is taken and the type is 11. The
    // number is not checked against known types, so values of other types survive a rewrite.
    auto type = ParseHexNumber(s.substr(4, close - 4), 8);
    if (!type) return std::nullopt;
    value.type = *type;
    s.remove_prefix(close + 2);
  } else {
    return std::nullopt;  // includes "=-", a deletion, which a stored file never holds
  }
  auto bytes = ParseHexList(s);
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

// Splits a key path into its non-empty parts joined by single backslashes.
std::u16string NormalisedPath(std::u16string_view path) {
  std::u16string out;
  std::size_t start = 0;
  // A start equal to the size is still let in; it finds no part and moves past the end, which
  // stops the loop. "\A\\B\" comes out as "A\B".
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) {
      if (!out.empty()) out += u'\\';
      out += path.substr(start, end - start);
    }
    start = end + 1;
  }
  return out;
}

// Positions in contents_ are kept instead of pointers, because the vector may move its entries as
// it grows.
class Parser {
 public:
  // Room for about `keys` keys.
  explicit Parser(std::size_t keys) { keys_.reserve(keys); }

  // False for a line that says something this store does not understand.
  bool Line(std::string_view line) {
    line = Trim(line);
    // Blank and comment lines are accepted but not stored, so they are gone once the file is
    // written again.
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') return KeyLine(line);
    if (line.front() == '"' || line.front() == '@') return ValueLine(line);
    return false;
  }

  // Moves the result out, so it is to be called once, after the last line.
  RegistryContents Take() { return std::move(contents_); }

 private:
  bool KeyLine(std::string_view line) {
    // Cleared before any check, so that the values below an unreadable key line are refused as
    // well, not added to the key above it.
    current_ = kNoKey;
    // Searching from the end allows a bracket inside a name: "[a]b]" is the key "a]b".
    std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || line.substr(close + 1).size() > 0) return false;
    std::string_view inner = line.substr(1, close - 1);
    if (inner.starts_with('-')) return false;  // a deletion, which a stored file never holds
    auto path = Utf8ToUtf16(inner);
    if (!path || !IsSingleLineText(*path)) return false;
    std::u16string normalised = NormalisedPath(*path);
    // "[\-x]" would be written back as "[-x]", a deletion; no stored key starts so.
    if (normalised.empty() || normalised.front() == u'-') return false;
    // A key that appears again, even in other case, continues the first entry and keeps its
    // spelling. The size is read before the push, so it is the new entry's index.
    auto [found, added] = keys_.try_emplace(FoldedRegistryName(normalised), contents_.size());
    if (added) contents_.push_back(RegistryKeyEntry{std::move(normalised), {}});
    current_ = found->second;
    return true;
  }

  bool ValueLine(std::string_view line) {
    if (current_ == kNoKey) return false;
    std::u16string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else {
      auto utf8 = TakeQuoted(line);
      if (!utf8) return false;
      auto decoded = Utf8ToUtf16(*utf8);
      // An empty quoted name is refused: the default value is written only as '@'.
      if (!decoded || decoded->empty() || !IsSingleLineText(*decoded)) return false;
      name = std::move(*decoded);
    }
    line = Trim(line);
    if (!line.starts_with('=')) return false;
    auto value = ParseData(Trim(line.substr(1)));
    if (!value) return false;
    value->name = std::move(name);
    std::vector<RegistryValue>& values = contents_[current_].values;
    // The last of several equal names wins but stays in the first one's place: "A"=dword:1
    // followed by "a"=dword:2 leaves one value, "a", holding 2.
    auto [found, added] =
        values_[current_].try_emplace(FoldedRegistryName(value->name), values.size());
    if (added) {
      values.push_back(std::move(*value));
    } else {
      values[found->second] = std::move(*value);
    }
    return true;
  }

  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

  RegistryContents contents_;
  // Keys and, per key that has values, values by folded name, so a file of many is read in
  // linear time.
  std::unordered_map<std::u16string, std::size_t> keys_;
  std::unordered_map<std::size_t, std::unordered_map<std::u16string, std::size_t>> values_;
  std::size_t current_ = kNoKey;  // index into contents_; set again by every key line
};

}  // namespace

std::string FormatRegistryText(const RegistryContents& contents) {
  std::string out(kHeader);
  out += "\n\n";
  for (const RegistryKeyEntry& key : contents) {
    out += '[';
    out += Utf16ToUtf8(key.path).value_or(std::string());
    out += "]\n";
    for (const RegistryValue& value : key.values) AppendValue(out, value);
    out += '\n';
  }
  return out;
}

ParsedRegistry ParseRegistryTextReporting(std::string_view text) {
  ParsedRegistry result;
  // Without this a UTF-8 byte order mark would make the header comparison fail.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.empty()) return result;  // an empty file holds nothing to lose
  std::size_t firstEnd = text.find('\n');
  if (Trim(text.substr(0, firstEnd)) == kHeader) {
    text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);
  } else {
    // The first line stays in the text and goes to the parser too, so a file holding just "junk"
    // counts two damaged lines.
    ++result.damagedLines;  // the lines are still read: whatever parses is worth keeping
  }

  // About as many keys as lines that start with '[': the index is sized once, not grown.
  std::size_t keyLines = text.starts_with('[') ? 1 : 0;
  // The first line has no newline before it, hence the separate test above. Indented key lines are
  // missed, which costs no more than some growth of the index.
  for (std::size_t at = text.find("\n["); at != std::string_view::npos;
       at = text.find("\n[", at + 2))
    ++keyLines;
  Parser parser(keyLines);
  std::string logical;
  bool oversized = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view physical = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    std::string_view trimmed = Trim(physical);
    // Tested after trimming, so a blank or '\r' behind the backslash does not hide it.
    bool continues = trimmed.ends_with('\\');
    if (continues) trimmed.remove_suffix(1);
    // A continuation line's leading blanks are layout, not data.
    std::string_view piece = logical.empty() ? trimmed : Trim(trimmed);
    // Checked before appending, so the joined line never exceeds the limit. The remaining
    // continuations are still consumed, and the whole counts as one damaged line.
    if (logical.size() + piece.size() > kRegistryMaxLineBytes) oversized = true;
    if (!oversized) logical += piece;
    // A backslash on the last line has nothing to join, so what was gathered is parsed as it
    // stands.
    if (continues && !text.empty()) continue;
    if (oversized || !parser.Line(logical)) ++result.damagedLines;
    logical.clear();
    oversized = false;
  }
  result.contents = parser.Take();
  return result;
}

RegistryContents ParseRegistryText(std::string_view text) {
  return ParseRegistryTextReporting(text).contents;
}
