// One step of a 100-cell snake with its redraw, and the redraw alone, to set against the copy of
// one frame (BM_CopyOneFrame) in the same run.

#include <benchmark/benchmark.h>

#include "platform/os/files/resources.h"
#include "platform/os/threads/clock.h"
#include "rules/game_rules.h"
#include "screens/keyed_surface.h"
#include "shell/settings_table.h"

// The rules let a friend of this name arrange a position; the benchmark is that friend here.
struct GameRulesArrangement {
  static Grid& GridOf(GameRules& rules) { return rules.grid_; }
  static CSnake& SnakeOf(GameRules& rules) { return rules.snake_; }
};

namespace {

class NoEffects : public RulesEffects {
 public:
  void PlayGameSound(DWORD) override {}
  void WriteThemeReward(std::int32_t) override {}
};

// A closed tour of the 22 x 22 inside of map 1: rows back and forth over columns 2-22, then back
// up column 1. A snake shorter than the tour follows it forever without meeting itself.
Direction TourDirection(const SnakeCell& head) {
  if (head.x == 1) return head.y > 1 ? kUp : kRight;
  if (head.y % 2 == 1) return head.x < 22 ? kRight : kDown;
  if (head.x > 2) return kLeft;
  return head.y < 22 ? kDown : kLeft;
}

struct LongSnakeGame {
  SettingsTable settings;
  NoEffects effects;
  GameRules rules{settings, effects};
  DWORD now = 1'000'000;

  LongSnakeGame() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    UseRandomSeed(1);
    rules.Levels().Assign(FindResourceBytes(instance, 153, u"BIN"));
    PlayfieldPicture& picture = rules.Picture();
    MakeKeyedBlank(picture.mapSurface, kPlayfieldPixels, kPlayfieldPixels);
    MakeKeyedBlank(picture.playfieldSurface, kPlayfieldPixels, kPlayfieldPixels);
    LoadKeyedImage(picture.tileStrip, instance, 104, kBinType);
    LoadKeyedImage(picture.appleImage, instance, 140, kBinType);
    for (DWORD id = kFirstSnakeSprite; id <= kLastSnakeSprite; ++id) {
      LoadKeyedImage(picture.Sprite(id), instance, id, kSnakeType);
    }
    rules.StartNewGame(1, now);
    Grid& grid = GameRulesArrangement::GridOf(rules);
    for (std::uint8_t& cell : grid) {
      if (cell == kAppleCell) cell = kEmptyCell;
    }
    grid[CellIndex(0, 5)] =
        kAppleCell;  // one apple to draw, in the border where the tour never goes
    CSnake& snake = GameRulesArrangement::SnakeOf(rules);
    snake.AddGrowth(100 - 6);
    while (snake.Length() < 100) Step();
    UseRandomSeed(0);
  }
  void Step() {
    rules.SetRequestedDirection(TourDirection(GameRulesArrangement::SnakeOf(rules).Head()));
    now += 200;
    if (rules.StepGame(now) != RulesMessage::None) std::abort();
  }
};

void BM_StepGame(benchmark::State& state) {
  LongSnakeGame game;
  for (auto _ : state) {
    game.Step();
    benchmark::ClobberMemory();
  }
  if (GameRulesArrangement::SnakeOf(game.rules).Length() != 100) state.SkipWithError("snake grew");
}
BENCHMARK(BM_StepGame)->Unit(benchmark::kMicrosecond);

void BM_DrawPlayfield(benchmark::State& state) {
  LongSnakeGame game;
  PlayfieldPicture& picture = game.rules.Picture();
  for (auto _ : state) {
    picture.DrawPlayfield(GameRulesArrangement::GridOf(game.rules),
                          GameRulesArrangement::SnakeOf(game.rules));
    benchmark::DoNotOptimize(picture.playfieldSurface.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPlayfield)->Unit(benchmark::kMicrosecond);

}  // namespace
