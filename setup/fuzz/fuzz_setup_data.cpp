#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/Languages.h"
#include "core/uScramble.h"

// Scrambled bytes as they come from a setup data file, through every read the wizard makes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray plain(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  UnscrambleBytes(plain.data(), size);
  auto setupData = TScrambeledMemIniFile::FromPlainText(plain);
  setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
  setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
  setupData.ReadInteger(u"General", u"Style", 0);
  TLanguageManager manager;
  manager.LoadLanguages(setupData);
  for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
    for (const auto& key : TextKeys) {
      LanguageText(setupData, manager.Languages().Items(i).LanguageId,
                   QStringView(key.key.data(), static_cast<qsizetype>(key.key.size())));
    }
  }
  return 0;
}
