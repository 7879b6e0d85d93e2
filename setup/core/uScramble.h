#pragma once
// The scrambled setup data: its key, the scrambling stream and the read-only setup data.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

#include "core/IniDocument.h"

// Every program that reads or writes setup data must use this key. Only the first 241 characters
// take part, so the key repeats every 241 bytes.
inline constexpr std::string_view kScrambleKey =
    "YcL1$Db1`M)jl;YD]Z%f(alkLo:IX:C;]@V'RO.acat0X=Q7E%H[,(E]bXEr}JCMU*,#g&s#@,NV]+Ro"
    "Zi1_/NJ2mzj9*hZA@e85$IEz',sB|g{[JqP:#7lITN[c|Zjbf@%_m*Z{_r7>E)7*Q8mG*A-$)[q{AP-("
    "M(W]}>3^<>F<^1=;oTjG4SdP9N)VSMaCAXp&Ua/iet~wJ-4/F0D,]CmC<fJU:u/PRVQ0$)j5`A+*ycX["
    "5I";
static_assert(kScrambleKey.size() == 242);
inline constexpr std::size_t kScrambleKeyPeriod = 241;

// In place; the key position starts at the first key character on every call.
void ScrambleBytes(char* data, std::size_t count);
void UnscrambleBytes(char* data, std::size_t count);

// A file stream that unscrambles what it reads and scrambles what it writes.
class TEncodedStream {
 public:
  // Raises the platform's file-open (or, for writing, file-creation) error naming the file.
  TEncodedStream(const QString& fileName, QIODevice::OpenMode mode);

  // The key restarts with every call, so the file format holds only for whole-file calls.
  std::int64_t Read(char* buffer, std::int64_t count);
  std::int64_t Write(const char* buffer, std::int64_t count);

  std::int64_t Size() const { return file_.size(); }
  std::int64_t Position() const { return file_.pos(); }

  const std::string_view Key = kScrambleKey;

 private:
  QFile file_;
};

// The unscrambled setup data as the INI reader sees it.
IniDocument ParseSetupText(QByteArrayView plainBytes);

// Setup data holds texts only; a larger file is refused before anything of its size is allocated.
inline constexpr std::int64_t kMaxSetupDataBytes = 16LL * 1024 * 1024;

// The texts of the setup data are a few lines each; a text that the names make longer than this
// is refused rather than made (repeated names could otherwise ask for gigabytes).
inline constexpr qsizetype kMaxExpandedTextLength = 64 * 1024;

// The read-only setup data. Loading keeps the plain text in memory only.
class TScrambeledMemIniFile {
 public:
  // Raises the file-open error naming the file (also for anything but a regular file), or
  // ESetupError when it is larger than kMaxSetupDataBytes.
  explicit TScrambeledMemIniFile(const QString& fileName);
  // Setup data already unscrambled, for callers that hold the plain text.
  static TScrambeledMemIniFile FromPlainText(QByteArrayView plainBytes);

  QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
  std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t defaultValue) const;
  bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
  void ReadSections(QStringList& list) const;

  // Replaces %APPNAME% and %COMPANYNAME% (any letter case) by the names. Raises ESetupError naming
  // the file when that would make the text longer than kMaxExpandedTextLength characters.
  QString ExpandMacros(const QString& text) const;

  const QString& FileName() const { return fileName_; }
  const QString& AppName() const { return appName_; }
  void SetAppName(const QString& name) { appName_ = name; }
  const QString& CompanyName() const { return companyName_; }
  void SetCompanyName(const QString& name) { companyName_ = name; }

 private:
  TScrambeledMemIniFile(QString fileName, IniDocument ini);

  QString fileName_;
  IniDocument ini_;
  QString appName_;
  QString companyName_;
};
