#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextOption>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/SetupError.h"
#include "platform/RtfReader.h"

// Licence texts as the licence page loads them: RTF (the fuzzer finds the header in the seeds)
// or plain text, up to the licence cap (the page refuses larger files unread). Seeds: corpus/rtf.
// Run with LSAN_OPTIONS=suppressions=scripts/lsan.supp, since fontconfig keeps its configuration
// until exit, and with -max_len=1048576 -timeout=30 so that a path slower than linear shows (a
// licence of 170 000 paragraphs, at the cap, takes some 14 s in the sanitizer build).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(kMaxLicenceBytes)) return 0;
  QTextDocument document;
  QTextOption wrapping = document.defaultTextOption();
  wrapping.setWrapMode(QTextOption::WordWrap);  // as the licence page lays it out
  document.setDefaultTextOption(wrapping);
  try {
    ReadLicenceText(QByteArrayView(data, static_cast<qsizetype>(size)), document);
  } catch (const ESetupError&) {  // nesting too deep: what was read is still laid out below
  }
  // Laying the text out walks every format the reader produced.
  document.setTextWidth(380);
  document.size();
  return 0;
}
