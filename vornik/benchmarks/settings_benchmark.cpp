// Reading the settings from a registry file crowded with other keys: the time the game takes
// before its window opens. Run at half the registry's size limit and at the limit, with keys of
// one value each and with empty keys (the most keys a byte holds); reading is linear when the
// second size takes about twice the first.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/os/registry/registry_file.h"
#include "shell/settings_table.h"

namespace {

// A device folder of its own whose registry file holds the game's key, then other keys up to
// `bytes` in all: of one value each, or empty.
class CrowdedRegistry {
 public:
  CrowdedRegistry(std::size_t bytes, bool emptyKeys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornik-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    // All nine values, so the save of the table's destructor finds nothing to write.
    std::string text =
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
        "\"ikNone\"=dword:00000000\n\"ikSG\"=dword:00000320\n\"ikS1\"=dword:00000320\n"
        "\"ikS2\"=dword:000186a0\n\"ikHS\"=dword:00000064\n\"ikS3\"=dword:00000000\n"
        "\"ikM\"=dword:00000000\n\"fkNone\"=hex(4):00,00,00,00,00,00,00,00\n\"skNone\"=\"\"\n\n";
    char entry[128];
    for (int i = 0;; ++i) {
      if (emptyKeys)
        std::snprintf(entry, sizeof entry, "[k%d]\n", i);
      else
        std::snprintf(entry, sizeof entry,
                      "[HKEY_LOCAL_MACHINE\\Software\\Other\\Key%07d]\n\"Value\"=dword:%08x\n\n", i,
                      static_cast<unsigned>(i));
      if (text.size() + std::strlen(entry) > bytes) break;
      text += entry;
    }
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

void LoadSettings(benchmark::State& state, bool emptyKeys) {
  CrowdedRegistry registry(static_cast<std::size_t>(state.range(0)), emptyKeys);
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

void BM_LoadSettingsAmongManyKeys(benchmark::State& state) {
  LoadSettings(state, false);
}
void BM_LoadSettingsAmongManyEmptyKeys(benchmark::State& state) {
  LoadSettings(state, true);
}
constexpr auto kRegistryHalf = static_cast<std::int64_t>(kRegistryMaxFileBytes / 2);
constexpr auto kRegistryFull = static_cast<std::int64_t>(kRegistryMaxFileBytes);
BENCHMARK(BM_LoadSettingsAmongManyKeys)
    ->Arg(kRegistryHalf)
    ->Arg(kRegistryFull)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettingsAmongManyEmptyKeys)
    ->Arg(kRegistryHalf)
    ->Arg(kRegistryFull)
    ->Unit(benchmark::kMillisecond);

}  // namespace
