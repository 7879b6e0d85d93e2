// Reading a recording to watch it, and playing through its commands (without the game): what
// `vornik --watch` does before and while its window shows. Run at half the size limit of a
// recording and at the limit, of the shortest lines a recording acts on; linear when the second
// takes about twice the first.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "record/recording_file.h"
#include "replay/script_file.h"

namespace {

class RecordingOnDisk {
 public:
  explicit RecordingOnDisk(std::size_t bytes) {
    path_ = std::filesystem::temp_directory_path() /
            ("vornik-bench-recording-" + std::to_string(::getpid()) + ".txt");
    std::string text(kRecordingHeaderLine);
    text += "\nseed 7\n";
    const std::string_view final = "# final {}\n";
    while (text.size() + 7 + final.size() <= bytes) text += "tick 0\n";
    text += final;
    std::ofstream(path_, std::ios::binary) << text;
    bytes_ = text.size();
  }
  ~RecordingOnDisk() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  RecordingOnDisk(const RecordingOnDisk&) = delete;
  RecordingOnDisk& operator=(const RecordingOnDisk&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path path_;
  std::size_t bytes_ = 0;
};

void BM_ReadAndPlayARecording(benchmark::State& state) {
  RecordingOnDisk recording(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    RecordedPlay play;
    std::string error;
    if (!ReadRecording(recording.Path(), play, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::size_t commands = 0;
    for (Command command; play.Next(command);) ++commands;
    benchmark::DoNotOptimize(commands);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(recording.Bytes()));
}
BENCHMARK(BM_ReadAndPlayARecording)
    ->Arg(static_cast<std::int64_t>(kLargestScriptBytes / 2))
    ->Arg(static_cast<std::int64_t>(kLargestScriptBytes))
    ->Unit(benchmark::kMillisecond);

}  // namespace
