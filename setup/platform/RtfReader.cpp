/*
 * Fills a QTextDocument with a licence text, either RTF or plain. For RTF, a single forward pass
 * splits the bytes into groups, control words and characters. Characters gather in a pending run,
 * which is written with the format of the current group state. The run therefore has to be flushed
 * before that format changes, before a paragraph ends and at the end of the input. Control words
 * that are not recognised are ignored, so unknown markup does not stop the reading.
 */
#include "platform/RtfReader.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/SetupError.h"
#include "core/TextEncoding.h"

namespace {

// Sizes are kept in half points, as \fs gives them: 24 is 12 points.
constexpr int kDefaultHalfPoints = 24;

// Destinations whose content is not part of the text a reader sees.
constexpr std::array<std::string_view, 19> kSkippedDestinations = {
    "fonttbl", "colortbl",  "stylesheet",        "info",    "pict",     "object",  "nonshppict",
    "header",  "footer",    "headerl",           "headerr", "headerf",  "footerl", "footerr",
    "footerf", "listtable", "listoverridetable", "revtbl",  "themedata"};

// What a closing brace restores. A nested group starts with a copy, so it inherits the format and
// also the skipping of its parent.
struct GroupState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = kDefaultHalfPoints;
  int unicodeSkip = 1;
  bool skipped = false;
};

// Built once, on the first call, so that each byte of text costs a lookup and not a decoding. A
// byte that decodes to nothing shows as U+FFFD.
const std::array<QChar, 256>& Windows1252Table() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> result{};
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      const QString decoded = DecodeWindows1252(QByteArrayView(&c, 1));
      result[static_cast<std::size_t>(byte)] = decoded.isEmpty() ? QChar(0xFFFD) : decoded.front();
    }
    return result;
  }();
  return table;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class RtfParser {
 public:
  RtfParser(QByteArrayView input, QTextDocument& document) : in_(input), cursor_(&document) {}

  void Run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{':
          skipCount_ = 0;
          if (stack_.size() >= kMaxRtfGroupDepth) {
            throw ESetupError(QStringLiteral("The licence text cannot be shown: its groups are "
                                             "nested more than %1 deep.")
                                  .arg(kMaxRtfGroupDepth));
          }
          // No flush is needed, since the new group starts with the same format; "ab{cd" stays one
          // run.
          stack_.push_back(state_);
          break;
        case '}':
          skipCount_ = 0;
          // A closing brace without an opening one is ignored.
          if (!stack_.empty()) {
            // The pending text belongs to the inner group, so it is written before the outer
            // format returns: in "{\b x}y" only the x is bold.
            Flush();
            state_ = stack_.back();
            stack_.pop_back();
          }
          break;
        case '\\':
          Control();
          break;
        case '\r':
        case '\n':
          break;
        default:
          Character(Windows1252Table()[static_cast<unsigned char>(c)]);
          break;
      }
    }
    Flush();
  }

 private:
  // One character of text; the characters that stand in for a \u character are dropped.
  void Character(QChar c) {
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    // Replacements are counted down in a skipped group too, but its text is not kept.
    if (!state_.skipped) pending_ += c;
  }

  // Starts just after the backslash. A letter opens a control word with an optional number;
  // another character is a symbol by itself. "\fs28 A" gives the word "fs" with 28, and the A is
  // left for Run.
  void Control() {
    if (pos_ >= in_.size()) return;
    const char first = in_[pos_];
    if (!IsLetter(first)) {
      ++pos_;
      Symbol(first);
      return;
    }
    const std::size_t start = static_cast<std::size_t>(pos_);
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word(in_.data() + start, static_cast<std::size_t>(pos_) - start);
    bool hasParameter = false;
    std::int64_t parameter = 0;
    bool negative = false;
    // A minus is a sign only before a digit; in "\b-x" it stays in the input and shows as text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasParameter = true;
      // The cap holds at each digit, so the 64-bit product cannot overflow and the result, negated
      // or not, fits an int.
      parameter = std::min<std::int64_t>(parameter * 10 + (in_[pos_] - '0'), INT32_MAX);
      ++pos_;
    }
    // One space belongs to the control word as its delimiter; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Word(word, hasParameter, static_cast<int>(negative ? -parameter : parameter));
  }

  void Symbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        Character(QChar::fromLatin1(symbol));
        break;
      case '~':
        Character(QChar(0x00A0));
        break;
      case '_':
        Character(QChar(0x2011));
        break;
      case '*':
        // Holds until the group's closing brace brings back the outer state.
        state_.skipped = true;
        break;
      case '\'': {
        const int high = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        const int low = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) {
          // In "\'4z" the 4 is dropped and the z is read as text.
          if (high >= 0) ++pos_;  // a cut-off escape shows nothing
          return;
        }
        pos_ += 2;
        // "\'e9" gives 14 * 16 + 9 = 233, the letter é. The whole escape counts as one replacement
        // character.
        Character(Windows1252Table()[static_cast<std::size_t>(high * 16 + low)]);
        break;
      }
      // Of a CR LF after the backslash only the CR is taken here; Run ignores the LF, so one
      // paragraph ends and not two.
      case '\r':
      case '\n':
        Paragraph();
        break;
      default:  // optional hyphen, index marks and the like show nothing
        break;
    }
  }

  void Word(std::string_view word, bool hasParameter, int parameter) {
    if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
        kSkippedDestinations.end()) {
      // Text gathered earlier in the group is still pending and will be written, as Flush does not
      // look at this flag.
      state_.skipped = true;
      return;
    }
    if (word == "u") {
      // A \u character counts as text in its own right, never as one of the replacements.
      skipCount_ = 0;
      if (hasParameter) {
        // Values above 32767 are written as negative numbers; anything outside 16 bits is junk.
        const int unit = parameter < 0 ? parameter + 65536 : parameter;
        Character(unit >= 0 && unit <= 0xFFFF ? QChar(static_cast<char16_t>(unit)) : QChar(0xFFFD));
      }
      skipCount_ = state_.unicodeSkip;
      return;
    }
    // A control word takes the place of one replacement character and then has no effect.
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    // "\b" and "\b1" switch bold on, "\b0" switches it off.
    const bool on = !hasParameter || parameter != 0;
    if (word == "par" || word == "page" || word == "sect") {
      Paragraph();
    } else if (word == "line") {
      Character(QChar(QChar::LineSeparator));
    } else if (word == "tab") {
      Character(u'\t');
    } else if (word == "emdash") {
      Character(QChar(0x2014));
    } else if (word == "endash") {
      Character(QChar(0x2013));
    } else if (word == "bullet") {
      Character(QChar(0x2022));
    } else if (word == "lquote") {
      Character(QChar(0x2018));
    } else if (word == "rquote") {
      Character(QChar(0x2019));
    } else if (word == "ldblquote") {
      Character(QChar(0x201C));
    } else if (word == "rdblquote") {
      Character(QChar(0x201D));
    } else if (word == "b") {
      SetFormat([&](GroupState& s) { s.bold = on; });
    } else if (word == "i") {
      SetFormat([&](GroupState& s) { s.italic = on; });
    } else if (word == "ul") {
      SetFormat([&](GroupState& s) { s.underline = on; });
    } else if (word == "ulnone") {
      SetFormat([&](GroupState& s) { s.underline = false; });
    } else if (word == "fs") {
      // The limits keep the size between 1 and 1638 points.
      const int halfPoints = hasParameter ? std::clamp(parameter, 2, 3276) : kDefaultHalfPoints;
      SetFormat([&](GroupState& s) { s.halfPoints = halfPoints; });
    } else if (word == "plain") {
      SetFormat([&](GroupState& s) {
        s.bold = s.italic = s.underline = false;
        s.halfPoints = kDefaultHalfPoints;
      });
    } else if (word == "uc") {
      state_.unicodeSkip = hasParameter ? std::clamp(parameter, 0, 64) : 1;
    }
  }

  template <typename Change>
  void SetFormat(Change change) {
    // Text read so far keeps the old format, so it is written before the change.
    Flush();
    change(state_);
  }

  void Paragraph() {
    // A paragraph mark inside a skipped destination must not leave an empty line in the text.
    if (state_.skipped) return;
    Flush();
    cursor_.insertBlock();
  }

  void Flush() {
    if (pending_.isEmpty()) return;
    QTextCharFormat format;
    format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state_.italic);
    format.setFontUnderline(state_.underline);
    // Dividing by 2.0 keeps half sizes: 21 gives 10.5 points.
    format.setFontPointSize(state_.halfPoints / 2.0);
    cursor_.insertText(pending_, format);
    pending_.clear();
  }

  // A view only: the caller's bytes must outlive the parser.
  QByteArrayView in_;
  qsizetype pos_ = 0;
  QTextCursor cursor_;
  // The states of the enclosing groups, innermost last; its size is the nesting depth that Run
  // limits.
  std::vector<GroupState> stack_;
  GroupState state_;
  // Text not yet in the document; its format is that of state_.
  QString pending_;
  int skipCount_ = 0;
};

// One edit block: a document shown in a widget would otherwise be laid out again after every run
// of text, at a cost that grows with the paragraph, and a long paragraph of short runs would
// take minutes.
class EditBlock {
 public:
  explicit EditBlock(QTextDocument& document) : cursor_(&document) { cursor_.beginEditBlock(); }
  EditBlock(const EditBlock&) = delete;
  EditBlock& operator=(const EditBlock&) = delete;
  // Runs also when the parser raises ESetupError, so the document is not left inside an open edit
  // block.
  ~EditBlock() { cursor_.endEditBlock(); }

 private:
  QTextCursor cursor_;
};

}  // namespace

bool LooksLikeRtf(QByteArrayView bytes) {
  // The match is exact and from the first byte, so a file with a blank line before the brace is
  // read as plain text.
  return bytes.startsWith("{\\rtf");
}

void ReadRtf(QByteArrayView bytes, QTextDocument& document) {
  document.clear();
  // Edit blocks belong to the document, so this one also covers what the parser inserts through
  // its own cursor. If the nesting is too deep, the text written up to there stays in the
  // document.
  const EditBlock editing(document);
  RtfParser(bytes, document).Run();
}

void ReadLicenceText(QByteArrayView bytes, QTextDocument& document) {
  if (LooksLikeRtf(bytes)) {
    ReadRtf(bytes, document);
  } else {
    document.setPlainText(DecodeSetupText(bytes));
  }
}
