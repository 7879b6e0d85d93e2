#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/SetupError.h"
#include "platform/RtfReader.h"

// Licence texts as the licence page loads them: RTF (the fuzzer finds the header in the seeds)
// or plain text. Seeds: corpus/rtf. Run with LSAN_OPTIONS=suppressions=scripts/lsan.supp, since
// fontconfig keeps its configuration until exit.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QTextDocument document;
  try {
    ReadLicenceText(QByteArrayView(data, static_cast<qsizetype>(size)), document);
  } catch (const ESetupError&) {  // nesting too deep: what was read is still laid out below
  }
  // Laying the text out walks every format the reader produced.
  document.setTextWidth(380);
  document.size();
  return 0;
}
