// Reading the settings from a registry file that holds many other keys: the time the game takes
// before its window opens. Run with 25,000 and 100,000 keys; reading is linear when the second
// takes about four times the first.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/settings_table.h"

namespace {

// A device folder of its own whose registry file holds `keys` keys of one value each besides the
// game's own key.
class CrowdedRegistry {
 public:
  explicit CrowdedRegistry(int keys) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vornik-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    std::string text = "REGEDIT4\n\n";
    char entry[128];
    for (int i = 0; i < keys; ++i) {
      std::snprintf(entry, sizeof entry,
                    "[HKEY_LOCAL_MACHINE\\Software\\Other\\Key%07d]\n\"Value\"=dword:%08x\n\n", i,
                    static_cast<unsigned>(i));
      text += entry;
    }
    // All nine values, so the save of the table's destructor finds nothing to write.
    text +=
        "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
        "\"ikNone\"=dword:00000000\n\"ikSG\"=dword:00000320\n\"ikS1\"=dword:00000320\n"
        "\"ikS2\"=dword:000186a0\n\"ikHS\"=dword:00000064\n\"ikS3\"=dword:00000000\n"
        "\"ikM\"=dword:00000000\n\"fkNone\"=hex(4):00,00,00,00,00,00,00,00\n\"skNone\"=\"\"\n";
    std::ofstream(folder_ / "registry.reg", std::ios::binary) << text;
    bytes_ = text.size();
    setenv("VORNIK_DEVICE_DIR", folder_.c_str(), 1);
  }
  ~CrowdedRegistry() {
    unsetenv("VORNIK_DEVICE_DIR");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  CrowdedRegistry(const CrowdedRegistry&) = delete;
  CrowdedRegistry& operator=(const CrowdedRegistry&) = delete;

  std::size_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path folder_;
  std::size_t bytes_ = 0;
};

void BM_LoadSettingsAmongManyKeys(benchmark::State& state) {
  CrowdedRegistry registry(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::optional<SettingsTable> table(std::in_place);
    table->Load();
    bool read = table->GetInt(SettingSlot::HighScore) == 100;
    state.PauseTiming();  // the destructor's save reads the file once more
    table.reset();
    state.ResumeTiming();
    if (!read) {
      state.SkipWithError("the game's key was not read");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(registry.Bytes()));
}
BENCHMARK(BM_LoadSettingsAmongManyKeys)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
