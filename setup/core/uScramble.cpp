/*
 * Scrambles and unscrambles setup data with a repeating key and serves the result as a read-only
 * INI file. Loading reads the whole file, unscrambles it in one call, cuts and decodes the text
 * and parses it. ReadString then expands the application and company names on each call, so names
 * set after loading still take effect. TEncodedStream offers the same scrambling for direct file
 * reads and writes.
 */
#include "core/uScramble.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/IntegerText.h"
#include "core/SetupError.h"
#include "core/TextEncoding.h"
#include "core/WholeFile.h"

// Adds a key byte to each data byte modulo 256: 200 with a key byte of 100 makes 300, stored as
// 44. Working on unsigned values keeps the result independent of whether char is signed.
void ScrambleBytes(char* data, std::size_t count) {
  std::size_t keyPos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) +
                                static_cast<unsigned char>(kScrambleKey[keyPos]));
    // Wraps after the period, not the key's full length: byte 240 uses key position 240, and byte
    // 241 starts again at 0.
    if (++keyPos == kScrambleKeyPeriod) keyPos = 0;
  }
}

// The exact inverse of ScrambleBytes, provided both start at the same byte: 44 less 100 wraps back
// to 200. The key sequence must stay identical in the two functions.
void UnscrambleBytes(char* data, std::size_t count) {
  std::size_t keyPos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) -
                                static_cast<unsigned char>(kScrambleKey[keyPos]));
    if (++keyPos == kScrambleKeyPeriod) keyPos = 0;
  }
}

TEncodedStream::TEncodedStream(const QString& fileName, QIODevice::OpenMode mode)
    : file_(fileName) {
  if (file_.open(mode)) return;
  const QString native = QDir::toNativeSeparators(fileName);
  // Also true for ReadWrite, so any mode that includes writing gets the file-creation wording.
  if (mode & QIODevice::WriteOnly) {
    throw ESetupError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(native, file_.errorString()));
  }
  throw ESetupError(QStringLiteral("Cannot open file \"%1\". %2").arg(native, file_.errorString()));
}

std::int64_t TEncodedStream::Read(char* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t read = file_.read(buffer, count);
  // Zero stands for the end of the file and for a failed read alike. Only the bytes really read
  // are unscrambled; the rest of the buffer is left alone.
  if (read <= 0) return 0;
  UnscrambleBytes(buffer, static_cast<std::size_t>(read));
  return read;
}

std::int64_t TEncodedStream::Write(const char* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Scrambling works in place, so it is done on a copy and the caller's buffer stays plain.
  QByteArray scratch(buffer, static_cast<qsizetype>(count));
  ScrambleBytes(scratch.data(), static_cast<std::size_t>(scratch.size()));
  const std::int64_t written = file_.write(scratch);
  if (written != count) {
    throw ESetupError(QStringLiteral("Stream write error: %1").arg(file_.errorString()));
  }
  return written;
}

IniDocument ParseSetupText(QByteArrayView plainBytes) {
  // The text ends at the first zero byte. The cut comes before decoding, so bytes behind it cannot
  // influence how the encoding is chosen.
  const qsizetype zero = plainBytes.indexOf('\0');
  if (zero >= 0) plainBytes = plainBytes.first(zero);
  return IniDocument::Parse(DecodeSetupText(plainBytes));
}

TScrambeledMemIniFile::TScrambeledMemIniFile(QString fileName, IniDocument ini)
    : fileName_(std::move(fileName)), ini_(std::move(ini)) {}

// The whole file is unscrambled at once, as the format requires, and parsed in memory: the plain
// text never reaches the disk.
TScrambeledMemIniFile::TScrambeledMemIniFile(const QString& fileName) : fileName_(fileName) {
  QByteArray plain;
  try {
    plain = ReadWholeFile(fileName, kMaxSetupDataBytes);
  } catch (const EFileTooLarge&) {
    throw ESetupError(QStringLiteral("The setup data \"%1\" is larger than the %2 MB it may be.")
                          .arg(QDir::toNativeSeparators(fileName))
                          .arg(kMaxSetupDataBytes / (1024 * 1024)));
  }
  UnscrambleBytes(plain.data(), static_cast<std::size_t>(plain.size()));
  ini_ = ParseSetupText(plain);
}

// The file name stays empty, and so do both names, which leaves placeholders in place until the
// names are set.
TScrambeledMemIniFile TScrambeledMemIniFile::FromPlainText(QByteArrayView plainBytes) {
  return TScrambeledMemIniFile(QString(), ParseSetupText(plainBytes));
}

QString TScrambeledMemIniFile::ReadString(QStringView section, QStringView key,
                                          const QString& defaultValue) const {
  // The default value is expanded as well, not just text found in the data.
  return ExpandMacros(ini_.ReadString(section, key, defaultValue));
}

std::int32_t TScrambeledMemIniFile::ReadInteger(QStringView section, QStringView key,
                                                std::int32_t defaultValue) const {
  const auto value = ini_.Value(section, key);
  if (!value) return defaultValue;
  // An absent key and a value that is not a number both give the default. The raw value is parsed,
  // without macro expansion.
  return ParseIntegerText(*value).value_or(defaultValue);
}

bool TScrambeledMemIniFile::ReadBool(QStringView section, QStringView key,
                                     bool defaultValue) const {
  // Goes by number: "0" is false, and "1" or "-1" is true. A word such as "true" is not a number
  // and gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TScrambeledMemIniFile::ReadSections(QStringList& list) const {
  list = ini_.SectionNames();
}

namespace {

char16_t AsciiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

// The placeholder is upper-case ASCII; only ASCII letters match without regard to case.
qsizetype FindPlaceholder(const QString& text, QStringView placeholder, qsizetype from) {
  // Negative when the text is shorter than the placeholder; the loop then does not run and the
  // result is -1.
  const qsizetype last = text.size() - placeholder.size();
  for (qsizetype start = from; start <= last; ++start) {
    qsizetype i = 0;
    while (i < placeholder.size() &&
           AsciiUpper(text[start + i].unicode()) == placeholder[i].unicode()) {
      ++i;
    }
    if (i == placeholder.size()) return start;
  }
  return -1;
}

// Searching goes on behind each inserted value, so a value is never expanded again. nullopt when
// the result would pass `maxLength` characters; nothing of that size is made.
std::optional<QString> ReplacePlaceholder(const QString& text, QStringView placeholder,
                                          const QString& value, qsizetype maxLength) {
  // An unset name leaves its placeholder visible in the text rather than deleting it.
  if (value.isEmpty()) return text;
  std::vector<qsizetype> found;
  for (qsizetype at = FindPlaceholder(text, placeholder, 0); at >= 0;
       at = FindPlaceholder(text, placeholder, at + placeholder.size())) {
    found.push_back(at);
  }
  if (found.empty()) return text;
  const qsizetype growth = value.size() - placeholder.size();
  // Dividing the remaining room avoids a product that could overflow. If 100 characters are left
  // and each replacement adds 20, five fit and a sixth gives nullopt. A value no longer than the
  // placeholder always fits, and skipping it also avoids dividing by zero.
  if (growth > 0 && static_cast<qsizetype>(found.size()) > (maxLength - text.size()) / growth) {
    return std::nullopt;
  }
  QString result;
  // The exact final length; growth may be negative here.
  result.reserve(text.size() + growth * static_cast<qsizetype>(found.size()));
  qsizetype copied = 0;
  for (const qsizetype at : found) {
    result.append(QStringView(text).sliced(copied, at - copied)).append(value);
    copied = at + placeholder.size();
  }
  return result.append(QStringView(text).sliced(copied));
}

}  // namespace

QString TScrambeledMemIniFile::ExpandMacros(const QString& text) const {
  // A text may be as long as the file allows, but filling in the names never makes it longer
  // than kMaxExpandedTextLength.
  const qsizetype maxLength = std::max<qsizetype>(text.size(), kMaxExpandedTextLength);
  // The second pass runs on the result of the first, so a %COMPANYNAME% inside the application
  // name is replaced, while a %APPNAME% inside the company name stays. The limit is the larger of
  // the text's own length and 65536: a text of 100000 characters may keep its length or shrink,
  // but not grow.
  std::optional<QString> expanded = ReplacePlaceholder(text, u"%APPNAME%", appName_, maxLength);
  if (expanded) {
    expanded = ReplacePlaceholder(*expanded, u"%COMPANYNAME%", companyName_, maxLength);
  }
  if (!expanded) {
    throw ESetupError(
        QStringLiteral("The setup data \"%1\" holds a text that would grow past "
                       "%2 characters once %APPNAME% and %COMPANYNAME% are "
                       "replaced.")
            .arg(QDir::toNativeSeparators(fileName_), QString::number(kMaxExpandedTextLength)));
  }
  return *std::move(expanded);
}
