// The delivery file readers at two input sizes each: the time should grow with the size, not
// faster. Run on the offscreen platform: QT_QPA_PLATFORM=offscreen setup_reader_benchmarks
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <cstdlib>

#include "JpegFixture.h"
#include "core/IniDocument.h"
#include "core/SetupError.h"
#include "core/uScramble.h"
#include "platform/JpegImage.h"
#include "platform/RtfReader.h"
#include "platform/SidePicture.h"
#include "wizard/RichEditReplaceAll.h"

namespace {

// The range argument is the width and the height is three quarters of it, so 800 gives 800 x 600
// and 1600 gives 1600 x 1200, four times the pixels. The picture is encoded before the loop, which
// leaves just the decoding in the measured time.
void BM_DecodeJpeg(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const QByteArray jpeg = EncodeJpeg(width, width * 3 / 4, true, true, JpegPattern::Texture);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeJpeg(jpeg, QStringLiteral("side.jpg"), kSidePictureShownSize));
  }
  // The rate counts compressed bytes, not pixels.
  state.SetBytesProcessed(state.iterations() * jpeg.size());
}
BENCHMARK(BM_DecodeJpeg)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_DecodeJpegEmptyScans(benchmark::State& state) {
  // The picture keeps its 1024 x 768 pixels in both runs and just the count handed to
  // WithRepeatedLastScan doubles, so a difference in time comes from the scans and not from the
  // picture size.
  const QByteArray jpeg = WithRepeatedLastScan(
      EncodeJpeg(1024, 768, true, true, JpegPattern::Texture), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeJpeg(jpeg, QStringLiteral("side.jpg"), kSidePictureShownSize));
  }
  state.SetBytesProcessed(state.iterations() * jpeg.size());
}
BENCHMARK(BM_DecodeJpegEmptyScans)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond);

// Bold and plain runs in one paragraph, as a word processor writes a licence full of emphasis.
QByteArray RunsLicence(qsizetype bytes) {
  QByteArray rtf("{\\rtf1 ");
  while (rtf.size() < bytes) rtf += "\\b a\\b0 a %CompanyName% ";
  // The size is tested before each run of 24 bytes is added, so the text ends up to 23 bytes above
  // the target, and the closing brace of the RTF group adds one more.
  return rtf + '}';
}

// Reading and both replacements are timed together. RunsLicence writes no %AppName%, so the second
// replacement measures a search through the whole text that finds nothing.
void BM_LoadRtfLicence(benchmark::State& state) {
  const QByteArray rtf = RunsLicence(state.range(0));
  QTextEdit box;
  for (auto _ : state) {
    ReadLicenceText(rtf, *box.document());
    RichEditReplaceAll(box, QStringLiteral("%CompanyName%"), QStringLiteral("Orvelle Installer"));
    RichEditReplaceAll(box, QStringLiteral("%AppName%"), QStringLiteral("Vornik"));
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_LoadRtfLicence)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

// A licence of one long word, laid out as the licence page lays it out (breaking between words
// only).
void BM_LayOutOneWordLicence(benchmark::State& state) {
  // Without a blank in the text, word wrapping finds no place to break, and the layout has to cope
  // with a single line of 131072 or 524288 letters.
  const QByteArray text(static_cast<qsizetype>(state.range(0)), 'w');
  for (auto _ : state) {
    // A new document in each iteration keeps a layout computed earlier from being reused.
    QTextDocument document;
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    ReadLicenceText(text, document);
    document.setTextWidth(380);
    // The size depends on the finished layout, so asking for it keeps the layout work inside the
    // measured time.
    benchmark::DoNotOptimize(document.size());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LayOutOneWordLicence)->Arg(128 << 10)->Arg(512 << 10)->Unit(benchmark::kMillisecond);

void BM_ReplaceNamesInPlainLicence(benchmark::State& state) {
  // The phrase has 21 characters, hence the division: 65536 / 21 gives 3120 repeats, or 65520
  // characters.
  const QString text = QStringLiteral("%CompanyName% grants ").repeated(state.range(0) / 21);
  QTextEdit box;
  for (auto _ : state) {
    // Replacing uses up the placeholders, so the text is put back before each iteration, with the
    // clock stopped. Without this, later iterations would search a text that has no match left.
    state.PauseTiming();
    box.setPlainText(text);
    state.ResumeTiming();
    RichEditReplaceAll(box, QStringLiteral("%CompanyName%"), QStringLiteral("Orvelle Installer"));
  }
  // This is the length of a QString, so the reported rate is in UTF-16 units rather than in bytes
  // of a file.
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceNamesInPlainLicence)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Unit(benchmark::kMillisecond);

// Setup data whose every text names the application and the company.
void BM_LoadAndExpandSetupData(benchmark::State& state) {
  // The company name itself holds %APPNAME%, so a text naming the company leads to a second
  // placeholder.
  QByteArray plain =
      "[General]\r\nAppName=Vornik\r\nCompanyName=%APPNAME% Installer\r\n[Texts]\r\n";
  int keys = 0;
  while (plain.size() < state.range(0)) {
    plain += "k" + QByteArray::number(keys++) + "=Welcome to %APPNAME% by %COMPANYNAME%.\r\n";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Setup.dat"));
  {
    // The inner block ends the stream's life before the loop opens the same path for reading.
    TEncodedStream stream(path, QIODevice::WriteOnly);
    stream.Write(plain.constData(), plain.size());
  }
  for (auto _ : state) {
    TScrambeledMemIniFile setupData(path);
    // The application name is set before the company name is read, because the company's value
    // refers to it.
    setupData.SetAppName(setupData.ReadString(u"General", u"AppName", QString()));
    setupData.SetCompanyName(setupData.ReadString(u"General", u"CompanyName", QString()));
    for (int key = 0; key < keys; ++key) {
      benchmark::DoNotOptimize(
          setupData.ReadString(u"Texts", QStringLiteral("k%1").arg(key), QString()));
    }
  }
  state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_LoadAndExpandSetupData)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

// A name that repeats the other's placeholder, refused without being made.
void BM_RefuseExpandingName(benchmark::State& state) {
  auto setupData = TScrambeledMemIniFile::FromPlainText("");
  setupData.SetAppName(QString(static_cast<qsizetype>(state.range(0)), u'a'));
  // The placeholder has 9 characters, so 16384 gives 1820 repeats. Written out with a name of
  // 16384 letters, that would be 29818880 characters, which is why the time has to follow the
  // input and not the result.
  const QString companyName = QStringLiteral("%APPNAME%").repeated(state.range(0) / 9);
  for (auto _ : state) {
    // The exception is the expected outcome here, so it is caught inside the loop and its cost is
    // part of the measured time.
    try {
      benchmark::DoNotOptimize(setupData.ExpandMacros(companyName));
    } catch (const ESetupError&) {
    }
  }
  state.SetBytesProcessed(state.iterations() * companyName.size());
}
BENCHMARK(BM_RefuseExpandingName)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_LoadPointerFile(benchmark::State& state) {
  QByteArray text("[Setup Info]\r\nRes_file=Setup.dat\r\nini_file=Vornik.ini\r\n");
  while (text.size() < state.range(0)) text += "; a comment line of the pointer file\r\n";
  // The cut makes the size exact, possibly within a comment line. The larger size equals
  // IniDocument::kMaxPlainFileBytes, the most that LoadPlainFile accepts; a larger argument would
  // make it throw.
  text.truncate(state.range(0));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("OV.INI"));
  QFile file(path);
  // A missing file would read as an empty document and still yield a plausible time, so a failed
  // write ends the run.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
  file.close();
  for (auto _ : state) benchmark::DoNotOptimize(IniDocument::LoadPlainFile(path));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LoadPointerFile)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace

// QTextEdit is a widget and needs a QApplication. It is made first so that Qt takes its own
// options out of argv before the benchmark library looks for unknown ones.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
