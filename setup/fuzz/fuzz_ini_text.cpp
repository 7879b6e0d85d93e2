#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/IniDocument.h"
#include "core/TextEncoding.h"

// Plain INI text such as the pointer file, decoded as the setup decodes it, up to the cap of the
// pointer file (larger files are refused unread). Run with -max_len=65536 -timeout=10 so that a
// path slower than linear shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(IniDocument::kMaxPlainFileBytes)) return 0;
  const QByteArrayView bytes(data, static_cast<qsizetype>(size));
  const IniDocument ini = IniDocument::Parse(DecodeSetupText(bytes));
  for (const auto& section : ini.SectionNames()) {
    ini.Value(section, u"Res_file");
    ini.ReadString(section, u"ini_file", "");
  }
  return 0;
}
