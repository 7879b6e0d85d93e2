#include "core/uScramble.h"

#include <QDir>

#include "core/IntegerText.h"
#include "core/SetupError.h"
#include "core/TextEncoding.h"

void ScrambleBytes(char* data, std::size_t count) {
  std::size_t keyPos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) +
                                static_cast<unsigned char>(kScrambleKey[keyPos]));
    if (++keyPos == kScrambleKeyPeriod) keyPos = 0;
  }
}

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
  if (mode & QIODevice::WriteOnly) {
    throw ESetupError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(native, file_.errorString()));
  }
  throw ESetupError(QStringLiteral("Cannot open file \"%1\". %2").arg(native, file_.errorString()));
}

std::int64_t TEncodedStream::Read(char* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t read = file_.read(buffer, count);
  if (read <= 0) return 0;
  UnscrambleBytes(buffer, static_cast<std::size_t>(read));
  return read;
}

std::int64_t TEncodedStream::Write(const char* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  QByteArray scratch(buffer, static_cast<qsizetype>(count));
  ScrambleBytes(scratch.data(), static_cast<std::size_t>(scratch.size()));
  const std::int64_t written = file_.write(scratch);
  if (written != count) {
    throw ESetupError(QStringLiteral("Stream write error: %1").arg(file_.errorString()));
  }
  return written;
}

IniDocument ParseSetupText(QByteArrayView plainBytes) {
  const qsizetype zero = plainBytes.indexOf('\0');
  if (zero >= 0) plainBytes = plainBytes.first(zero);
  return IniDocument::Parse(DecodeSetupText(plainBytes));
}

TScrambeledMemIniFile::TScrambeledMemIniFile(QString fileName, IniDocument ini)
    : fileName_(std::move(fileName)), ini_(std::move(ini)) {}

// The whole file is unscrambled with one Read, as the format requires, and parsed in memory: the
// plain text never reaches the disk.
TScrambeledMemIniFile::TScrambeledMemIniFile(const QString& fileName) : fileName_(fileName) {
  TEncodedStream stream(fileName, QIODevice::ReadOnly);
  const std::int64_t size = stream.Size() - stream.Position();
  if (size > kMaxSetupDataBytes) {
    throw ESetupError(QStringLiteral("The setup data \"%1\" is larger than the %2 MB it may be.")
                          .arg(QDir::toNativeSeparators(fileName))
                          .arg(kMaxSetupDataBytes / (1024 * 1024)));
  }
  // What the read really returns counts, should the file have shrunk since its size was taken.
  QByteArray plain(static_cast<qsizetype>(size), Qt::Uninitialized);
  plain.truncate(static_cast<qsizetype>(stream.Read(plain.data(), plain.size())));
  ini_ = ParseSetupText(plain);
}

TScrambeledMemIniFile TScrambeledMemIniFile::FromPlainText(QByteArrayView plainBytes) {
  return TScrambeledMemIniFile(QString(), ParseSetupText(plainBytes));
}

QString TScrambeledMemIniFile::ReadString(QStringView section, QStringView key,
                                          const QString& defaultValue) const {
  return ExpandMacros(ini_.ReadString(section, key, defaultValue));
}

std::int32_t TScrambeledMemIniFile::ReadInteger(QStringView section, QStringView key,
                                                std::int32_t defaultValue) const {
  const auto value = ini_.Value(section, key);
  if (!value) return defaultValue;
  return ParseIntegerText(*value).value_or(defaultValue);
}

bool TScrambeledMemIniFile::ReadBool(QStringView section, QStringView key,
                                     bool defaultValue) const {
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

// Searching goes on behind each inserted value, so a value is never expanded again.
QString ReplacePlaceholder(const QString& text, QStringView placeholder, const QString& value) {
  if (value.isEmpty()) return text;
  qsizetype found = FindPlaceholder(text, placeholder, 0);
  if (found < 0) return text;
  QString result;
  qsizetype copied = 0;
  while (found >= 0) {
    result.append(QStringView(text).sliced(copied, found - copied)).append(value);
    copied = found + placeholder.size();
    found = FindPlaceholder(text, placeholder, copied);
  }
  return result.append(QStringView(text).sliced(copied));
}

}  // namespace

QString TScrambeledMemIniFile::ExpandMacros(const QString& text) const {
  const QString withApp = ReplacePlaceholder(text, u"%APPNAME%", appName_);
  return ReplacePlaceholder(withApp, u"%COMPANYNAME%", companyName_);
}
