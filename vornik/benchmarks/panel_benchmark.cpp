// A panel is recomposed and blended on every frame; its cost against copying one frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/os/files/resources.h"
#include "screens/menu_panels.h"

namespace {

void BM_PanelFrameMemcpy(benchmark::State& state) {
  std::vector<std::uint16_t> from(kDisplayWidth * kDisplayHeight, 0x1234),
      to(kDisplayWidth * kDisplayHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(to[0]));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PanelFrameMemcpy);

// The five-button main menu of a running game, drawn over a full frame.
void BM_MainMenuDraw(benchmark::State& state) {
  auto menu = BuildMainMenu(GetModuleHandleW(nullptr), true);
  CGapiSurface screen;
  screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
  for (auto _ : state) {
    menu->Draw(screen);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MainMenuDraw);

void BM_MessageBoxDraw(benchmark::State& state) {
  auto box = BuildMessage(GetModuleHandleW(nullptr), u"Level complete! BRAVOOOOO!",
                          PanelKind::LevelComplete);
  CGapiSurface screen;
  screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
  for (auto _ : state) {
    box->Draw(screen);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MessageBoxDraw);

// Opening the main menu loads its pictures afresh each time.
void BM_MainMenuBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildMainMenu(GetModuleHandleW(nullptr), true));
}
BENCHMARK(BM_MainMenuBuild);

}  // namespace
