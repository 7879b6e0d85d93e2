// The first sixteen bytes as a saved game (level, lives, score, difficulty, as the store hands
// them over) and the rest as a level set: the loader hands out only maps inside the data, and a
// loaded game, whatever it says, starts and steps without reading outside its level set.

#include <cstdint>
#include <cstring>

#include "platform/os/threads/clock.h"
#include "rules/game_rules.h"

namespace {

class NoEffects : public RulesEffects {
 public:
  void PlayGameSound(DWORD) override {}
  void WriteThemeReward(std::int32_t) override {}
};

// Keeps everything in memory; the saved game is whatever the input says.
class InputStore : public GameStore {
 public:
  SavedGame saved;
  std::int32_t HighScore() const override { return 0; }
  void RaiseHighScore(std::int32_t, DWORD) override {}
  void WriteHighScoreIfDue(DWORD) override {}
  void WritePendingHighScore() override {}
  void SaveGame(const SavedGame& game) override { saved = game; }
  SavedGame LoadSavedGame() const override { return saved; }
};

std::int32_t Word(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::int32_t word = 0;
  if (at + sizeof word <= size) std::memcpy(&word, data + at, sizeof word);
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UseRandomSeed(1);
  InputStore store;
  NoEffects effects;
  GameRules rules(store, effects);
  constexpr std::size_t kSaveBytes = 16;
  if (size < kSaveBytes) return 0;
  std::vector<std::uint8_t> bytes(data + kSaveBytes, data + size);
  if (!rules.Levels().Adopt(bytes)) {
    if (!rules.Levels().Empty()) __builtin_trap();
    return 0;
  }
  unsigned sum = 0;
  for (std::int32_t level = 0; level <= rules.Levels().Count() + 1; ++level) {
    for (std::uint8_t code : rules.Levels().Map(level)) sum += code;
  }
  if (sum == 0xFFFFFFFFu) return 0;  // keeps the reads

  store.saved = {Word(data, size, 0), Word(data, size, 4), Word(data, size, 8),
                 Word(data, size, 12)};
  DWORD now = 1000;
  if (rules.LoadSavedGame(now)) {
    for (int step = 0; step < 40 && rules.GameRunning(); ++step) {
      now += 200;
      rules.SetRequestedDirection(static_cast<Direction>(data[step % size] % 4));
      if (rules.StepGame(now) == RulesMessage::LevelComplete) rules.AdvanceLevel(now);
      rules.TickAppleTimer(now);
    }
  }
  return 0;
}
