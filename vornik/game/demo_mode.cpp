#include "game/demo_mode.h"

#include "game/bot_player.h"
#include "shell/settings_table.h"

std::int32_t DemoStore::HighScore() const {
  // Read once, so the test and the result use the same value. With a player's score of 500 the
  // demo shows 500 while this is -1, and 520 once the bot has reached that.
  const std::int32_t bot = botHighScore_;
  return demonstrating_ && bot >= 0 ? bot : player_.HighScore();
}

void DemoStore::RaiseHighScore(std::int32_t score, DWORD now) {
  if (demonstrating_)
    botHighScore_ = score;
  else
    player_.RaiseHighScore(score, now);
}

void DemoStore::WriteHighScoreIfDue(DWORD now) {
  if (!demonstrating_) player_.WriteHighScoreIfDue(now);
}

void DemoStore::WritePendingHighScore() {
  if (!demonstrating_) player_.WritePendingHighScore();
}

void DemoStore::SaveGame(const SavedGame& game) {
  if (!demonstrating_) player_.SaveGame(game);
}

DemoGame::DemoGame(const ShellConfig& config)
    : DemoStoreHolder(settingsTable), Game(config, demoStore_) {
  CGapiInput input;
  input.GetKeyList(&keys_);
}

// The bot moves on the frame thread, between two frames, as a player's hand would between two
// looks at the screen.
HRESULT DemoGame::OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) {
  if (demonstrating_) PlayOneMove();
  return Game::OnFrame(backBuffer, frameFlags);
}

void DemoGame::PlayOneMove() {
  const std::lock_guard lock(demoMutex_);
  // Asked again under the lock, since the demo may have ended after OnFrame looked.
  if (!demonstrating_) return;
  const GameSnapshot snapshot = Snapshot();
  // Between games the last running game's difficulty is kept for the bot.
  if (snapshot.gameRunning) difficulty_ = snapshot.difficulty;
  const BotMove move = bot_.Next(snapshot, difficulty_);
  if (move.kind == BotMove::Kind::Steer) {
    // Indexed by direction, so 1 sends vkRight.
    const DWORD codes[4] = {keys_.vkUp, keys_.vkRight, keys_.vkDown, keys_.vkLeft};
    Game::OnKeyDown(codes[move.direction], keys_);
    Game::OnKeyUp(codes[move.direction], keys_);
  } else if (move.kind == BotMove::Kind::Tap) {
    Game::OnStylusDown(move.x, move.y);
    Game::OnStylusUp(move.x, move.y);
  }
}

bool DemoGame::EndDemo() {
  if (!demonstrating_) return false;
  const std::lock_guard lock(demoMutex_);
  if (!demonstrating_.exchange(false)) return false;
  {
    // The player's high score is the one to beat again, and the HUD shows it.
    const std::lock_guard rules(Rules().Mutex());
    demoStore_.HandOver();
  }
  // The bot's game is not handed over: left under the menu, Save Game would store it and Resume
  // would carry its points into the player's high score.
  DropGame();
  return true;
}

HRESULT DemoGame::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  if (EndDemo()) return S_OK;
  return Game::OnKeyDown(key, keyList);
}

HRESULT DemoGame::OnStylusDown(LONG x, LONG y) {
  if (EndDemo()) {
    // The stylus is still down, so its moves and its release must be dropped too; the release
    // clears the flag.
    swallowStylus_ = true;
    return S_OK;
  }
  return Game::OnStylusDown(x, y);
}

HRESULT DemoGame::OnStylusMove(LONG x, LONG y) {
  if (swallowStylus_) return S_OK;
  return Game::OnStylusMove(x, y);
}

HRESULT DemoGame::OnStylusUp(LONG x, LONG y) {
  if (swallowStylus_.exchange(false)) return S_OK;
  return Game::OnStylusUp(x, y);
}

void DemoGame::WriteThemeReward(std::int32_t finishedLevel) {
  if (!demonstrating_) Game::WriteThemeReward(finishedLevel);
}
