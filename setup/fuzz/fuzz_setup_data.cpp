#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/Languages.h"
#include "core/SetupError.h"
#include "core/uScramble.h"

// Scrambled bytes as they come from a setup data file, up to its cap, through every read the
// wizard makes. A text the names would grow past its cap raises ESetupError, as in the wizard.
// Run with -max_len=16777216 -timeout=10 so that a path slower than linear shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(kMaxSetupDataBytes)) return 0;
  QByteArray plain(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  UnscrambleBytes(plain.data(), size);
  auto setupData = TScrambeledMemIniFile::FromPlainText(plain);
  try {
    setupData.SetAppName(setupData.ReadString(u"General", u"AppName", ""));
    setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", ""));
    setupData.ReadInteger(u"General", u"Style", 0);
    TLanguageManager manager;
    manager.LoadLanguages(setupData);
    for (std::size_t i = 0; i < manager.Languages().Count(); ++i) {
      for (const auto& key : TextKeys) {
        LanguageText(setupData, manager.Languages().Items(i).LanguageId, key.Key());
      }
    }
  } catch (const ESetupError&) {
  }
  return 0;
}
