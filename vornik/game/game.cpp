/*
 * Passes the game's actions to the rules with the current tick and turns what the rules report
 * back into panels. A step's message goes through ShowRulesMessage and ShowMessage to PushPanel,
 * the way onto the panel stack that the menus share. Settings are loaded at construction, before
 * the high score and sound flag are read, and saved at destruction.
 */
#include "game/game.h"

#include "platform/os/sound/sound.h"
#include "platform/os/threads/clock.h"
#include "screens/menu_panels.h"
#include "shell/settings_table.h"

Game::Game(const ShellConfig& config) : Game(config, settingsTable) {}

Game::Game(const ShellConfig& config, GameStore& store) : GameShell(config), rules_(store, *this) {
  SettingsTable& settings = settingsTable;
  settings.Load();
  titleStartTick_ = GetTickCount();
  rules_.LoadHighScore();
  soundOff_ = settings.GetFlag(SettingSlot::SoundOff);
}

Game::BothLocks::BothLocks(const Game& game) : game_(game) {
  // Panels first, then rules: taking them in the other order could deadlock the two threads.
  game_.panels_.Lock();
  game_.rules_.Mutex().lock();
}

Game::BothLocks::~BothLocks() {
  game_.rules_.Mutex().unlock();
  game_.panels_.Unlock();
}

Game::~Game() {
  panels_.Clear();
  settingsTable.Save();
}

HRESULT Game::OnInitSystem() {
  // The audio output is opened here, on the main thread, so the frame thread never has to.
  PrepareSoundOutput();
  return GameShell::OnInitSystem();
}

void Game::StartNewGame(std::int32_t difficulty) {
  rules_.StartNewGame(difficulty, GetTickCount());
}

void Game::StartLevel(std::int32_t level) {
  rules_.StartLevel(level, GetTickCount());
}

void Game::AdvanceLevel() {
  rules_.AdvanceLevel(GetTickCount());
}

void Game::StepGame() {
  const BothLocks locks(*this);
  ShowRulesMessage(rules_.StepGame(GetTickCount()));
}

void Game::TickAppleTimer() {
  rules_.TickAppleTimer(GetTickCount());
}

void Game::SaveGame() {
  rules_.SaveGame();
}

void Game::LoadSavedGame() {
  // The menu's Load button has already closed its panel, so a failed load needs a new menu.
  if (!rules_.LoadSavedGame(GetTickCount())) ShowMainMenu();
}

void Game::DropGame() {
  const BothLocks locks(*this);
  panels_.Clear();
  rules_.EndGame();
  // Read again because the store may answer differently now, as the demo's does after its
  // hand-over.
  rules_.LoadHighScore();
  // The title's own end opens the main menu.
  if (TitleShowing())
    EndTitleSoon();
  else
    ShowMainMenu();
}

void Game::ShowRulesMessage(RulesMessage message) {
  if (message == RulesMessage::None) return;
  // The kind decides what OK does: LevelComplete advances the level, Message just closes the box.
  ShowMessage(MessageText(message), message == RulesMessage::LevelComplete
                                        ? PanelKind::LevelComplete
                                        : PanelKind::Message);
}

void Game::ShowMainMenu() {
  // While set, StepIfDue makes no step and the apple timer stands still, although no panel is
  // showing yet.
  menuBeingBuilt_ = true;
  PushPanel(BuildMainMenu(instance_, rules_.GameRunning()));
  menuBeingBuilt_ = false;
}

void Game::PushPanel(std::unique_ptr<Panel> panel) {
  if (panel && menuKeys_) {
    GDKEYLIST keys{};
    input_.GetKeyList(&keys);
    panel->TakeKeys(keys);
  }
  panels_.Push(std::move(panel));
}

void Game::ShowDifficultyChoice() {
  PushPanel(BuildDifficultyChoice(instance_));
}

void Game::ShowMessage(std::u16string_view text, PanelKind kind) {
  PushPanel(BuildMessage(instance_, text, kind));
}

void Game::SetSoundOff(bool off) {
  soundOff_ = off ? 1 : 0;
  settingsTable.SetFlag(SettingSlot::SoundOff, off ? 1 : 0);
  settingsTable.WriteThrough();
}

void Game::PlayGameSound(DWORD waveId) {
  if (soundOff_ != 0) return;
  PlaySoundW(MAKEINTRESOURCEW(waveId & 0xFFFF), instance_, SND_RESOURCE | SND_ASYNC);
  // Copied once, so a listener cleared by another thread cannot turn null between test and call.
  if (GameEvents* listener = listener_) listener->SoundPlayed(waveId);
}
