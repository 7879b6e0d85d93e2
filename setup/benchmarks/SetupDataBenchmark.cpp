/*
 * Measures how fast one mebibyte of setup data is loaded, next to two partial costs:
 * UnscrambleBytes alone and a plain memory copy. The three benchmarks start from the same
 * generated text and report bytes per second, so their rates can be compared directly. The load
 * reads a temporary file that is written once before its loop.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "core/uScramble.h"

namespace {

constexpr qsizetype kFileSize = 1 << 20;

// Language-like sections of realistic texts, repeated up to the size of the file.
QByteArray PlainSetupText() {
  QByteArray text = "[General]\r\nAppName=Vornik\r\nCompanyName=Orvelle Installer\r\nStyle=1\r\n";
  // The size is tested once per section, so the last section may run past the target; the cut
  // afterwards restores the exact size, possibly in the middle of a line.
  for (int section = 0; text.size() < kFileSize; ++section) {
    text += "[Section" + QByteArray::number(section) + "]\r\n";
    for (int key = 0; key < 20; ++key) {
      // The number before the dot cycles from 0 to 4, so key 7 becomes "2.String7".
      text += QByteArray::number(key % 5) + ".String" + QByteArray::number(key) +
              "=Welcome to the %APPNAME% setup wizard of %COMPANYNAME%.\r\n";
    }
  }
  text.truncate(kFileSize);
  return text;
}

class ScrambledFile {
 public:
  ScrambledFile() : path_(dir_.filePath("setup.dat")) {
    TEncodedStream stream(path_, QIODevice::WriteOnly);
    const QByteArray plain = PlainSetupText();
    stream.Write(plain.constData(), plain.size());
  }
  const QString& Path() const { return path_; }

 private:
  // The folder must stay declared before the path, since members are initialised in this order and
  // the path is built from the folder.
  QTemporaryDir dir_;
  QString path_;
};

void BM_LoadScrambledSetupData(benchmark::State& state) {
  const ScrambledFile file;
  for (auto _ : state) {
    TScrambeledMemIniFile setupData(file.Path());
    benchmark::DoNotOptimize(setupData);
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_LoadScrambledSetupData)->Unit(benchmark::kMillisecond);

void BM_UnscrambleOnly(benchmark::State& state) {
  // The buffer is not refilled between iterations, so each call works on what the previous one
  // left there.
  QByteArray data = PlainSetupText();
  for (auto _ : state) {
    UnscrambleBytes(data.data(), static_cast<std::size_t>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_UnscrambleOnly)->Unit(benchmark::kMicrosecond);

// The yardstick: copying the same number of bytes.
void BM_Memcpy(benchmark::State& state) {
  const QByteArray source = PlainSetupText();
  QByteArray target(source.size(), Qt::Uninitialized);
  for (auto _ : state) {
    std::memcpy(target.data(), source.constData(), static_cast<std::size_t>(source.size()));
    benchmark::DoNotOptimize(target.data());
    // Makes the compiler treat the copied bytes as used, so that it cannot drop the copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
