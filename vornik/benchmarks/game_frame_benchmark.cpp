// One frame of the game with the five-button main menu open over a running game, to set against
// the copy of one frame (BM_CopyOneFrame) in the same run: drawn anew (as after a pause), and as
// the frames after the first find it, with nothing changed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/game.h"
#include "platform/os/files/resources.h"
#include "shell/settings_table.h"

namespace {

void OnFrameWithMainMenu(benchmark::State& state, DWORD frameFlags) {
  // The game reads and writes its settings: keep them away from the user's device folder.
  char folder[] = "/tmp/vornik-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("VORNIK_DEVICE_DIR", folder, 1);
  {
    Game game(ShellConfig{GetModuleHandleW(nullptr), u"Vornik", 30, 0, 1, 0, 166});
    CGapiDisplay display;
    CGapiSurface backBuffer;
    backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
    if (FAILED(game.OnCreateVideo(display, GetModuleHandleW(nullptr)))) {
      state.SkipWithError("pictures not loaded");
      return;
    }
    game.EndTitleSoon();
    game.OnFrame(backBuffer, 0);
    while (game.PanelShowing()) game.CloseTopPanel();
    game.StartNewGame(1);
    game.ShowMainMenu();
    if (game.TopmostPanel()->ButtonCount() != 5) state.SkipWithError("not the in-game menu");
    for (auto _ : state) {
      game.OnFrame(backBuffer, frameFlags);
      benchmark::DoNotOptimize(backBuffer.Pixels());
      benchmark::ClobberMemory();
    }
  }
  std::filesystem::remove_all(folder);
}
void BM_OnFrameWithMainMenu(benchmark::State& state) {
  OnFrameWithMainMenu(state, kFrameAfterPause);
}
BENCHMARK(BM_OnFrameWithMainMenu)->Unit(benchmark::kMicrosecond);

void BM_OnFrameWithMainMenuAtRest(benchmark::State& state) {
  OnFrameWithMainMenu(state, 0);
}
BENCHMARK(BM_OnFrameWithMainMenuAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
