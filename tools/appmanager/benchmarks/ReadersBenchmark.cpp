/*
 * Measures how fast the application manager's readers take in a journal, a manifest, a description
 * file and a package. Each benchmark builds its input in a shared scratch folder before the timed
 * loop, so only the reading is timed. The library may call a function several times while it looks
 * for an iteration count, and each call writes its input again over the last. Throughput is
 * reported from the size of the file on the disk.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "CabBuilder.h"
#include "CommitJournal.h"
#include "DescriptionFile.h"
#include "Manifest.h"
#include "PackageReader.h"

namespace {

QTemporaryDir& Scratch() {
  // Made on first use and removed with its contents when the program exits normally.
  static QTemporaryDir folder;
  return folder;
}

QString Put(const QString& name, const QByteArray& bytes) {
  const QString path = Scratch().filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    // A missing or partly written input would give meaningless timings, so the run ends here.
    std::abort();
  }
  return path;
}

qint64 SizeOf(const QString& path) {
  return QFile(path).size();
}

QString TargetNumber(int number) {
  // A single arg fills both places: 48 gives "48x48". The paths serve only as text in the records,
  // and distinct numbers keep them distinct.
  return QStringLiteral("/home/someone/.local/share/icons/hicolor/%1x%1/apps/org.vornik.Vornik.png")
      .arg(number);
}

// A journal of as many moves as the argument says, each with its new file and its former one.
void BM_ReadJournal(benchmark::State& state) {
  CommitJournal journal;
  for (int i = 0; i < state.range(0); ++i) {
    const QString target = TargetNumber(i);
    journal.entries.push_back({target, TemporaryNameBeside(target, QStringLiteral("new")),
                               TemporaryNameBeside(target, QStringLiteral("old"))});
  }
  const QString path = Scratch().filePath(QStringLiteral("journal"));
  WriteJournal(path, journal);
  // DoNotOptimize keeps the compiler from dropping a read whose result is not used.
  for (auto _ : state) benchmark::DoNotOptimize(ReadJournal(path));
  state.SetBytesProcessed(state.iterations() * SizeOf(path));
  state.counters["file_bytes"] = static_cast<double>(SizeOf(path));
}
BENCHMARK(BM_ReadJournal)->Arg(16)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_ReadManifest(benchmark::State& state) {
  std::vector<ManifestEntry> entries;
  for (int i = 0; i < state.range(0); ++i) {
    // The number also serves as the file's content, so the entries are made from differing data.
    entries.push_back(ManifestEntryFor(TargetNumber(i), QByteArray::number(i)));
  }
  const QString path = Put(QStringLiteral("installed"), ManifestText(entries));
  for (auto _ : state) benchmark::DoNotOptimize(ReadManifest(path));
  state.SetBytesProcessed(state.iterations() * SizeOf(path));
  state.counters["file_bytes"] = static_cast<double>(SizeOf(path));
}
BENCHMARK(BM_ReadManifest)->Arg(16)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A description file filled up with keys of the component to the size the argument gives.
void BM_ReadDescription(benchmark::State& state) {
  QByteArray text =
      "[CEAppManager]\r\nVersion=1.0\r\nComponent=Vornik\r\n\r\n[Vornik]\r\n"
      "Description=Vornik - the snake game\r\nCabFiles=Vornik.cab\r\n";
  // Runs until the text reaches or passes the wanted size; the overshoot is cut off below.
  for (int key = 0; text.size() < state.range(0); ++key) {
    text += "Key" + QByteArray::number(key) + "=a value of a usual length\r\n";
  }
  // Leaves room for a closing line end, so the size is exact: for 4096 the text is cut to 4094
  // bytes and two are added. The cut may shorten the last key's line.
  text.truncate(state.range(0) - 2);
  text += "\r\n";
  const QString path = Put(QStringLiteral("Vornik.ini"), text);
  for (auto _ : state) benchmark::DoNotOptimize(ReadDescription(path));
  state.SetBytesProcessed(state.iterations() * SizeOf(path));
}
BENCHMARK(BM_ReadDescription)
    ->Arg(4 * 1024)
    ->Arg(kMaxDescriptionFileBytes)
    ->Unit(benchmark::kMicrosecond);

// A package whose program is as large as the argument says, read as the installer reads it: the
// program handed over in pieces, the rest kept.
void BM_ReadPackage(benchmark::State& state) {
  auto members = GoodPackageMembers();
  // Only the first member grows with the argument; the others keep the size they were built with.
  members[0].data = QByteArray(static_cast<qsizetype>(state.range(0)), 'p');
  const QString path = Put(QStringLiteral("Vornik.cab"), BuildCabinet(members));
  std::vector<WantedMember> wanted;
  for (const CabMember& member : members) {
    // The reference is used only within this turn, since the next emplace_back may move the
    // elements.
    WantedMember& one = wanted.emplace_back();
    one.name = QString::fromUtf8(member.name);
  }
  qint64 streamed = 0;
  // The sink just counts, so the timing includes handing the pieces over but no writing of them.
  // The total runs on over all iterations.
  wanted[0].sink = [&](const char*, qsizetype size) { streamed += size; };
  for (auto _ : state) benchmark::DoNotOptimize(ReadPackageMembers(path, wanted));
  benchmark::DoNotOptimize(streamed);
  // Counts the bytes of the cabinet file, not those of the unpacked members.
  state.SetBytesProcessed(state.iterations() * SizeOf(path));
}
// The program is 1 MiB in the first run and 16 MiB in the second.
BENCHMARK(BM_ReadPackage)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
