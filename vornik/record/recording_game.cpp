#include "record/recording_game.h"

#include <string_view>

#include "replay/script.h"
#include "shell/settings_table.h"

namespace {

// The runner's name of a key in the kit's list; empty for one the game does not know.
std::string_view KeyName(DWORD key, const GDKEYLIST& keys) {
  const std::pair<DWORD, std::string_view> names[] = {
      {keys.vkUp, "up"}, {keys.vkDown, "down"}, {keys.vkLeft, "left"}, {keys.vkRight, "right"},
      {keys.vkA, "a"},   {keys.vkB, "menu"},    {keys.vkC, "c"},       {keys.vkStart, "start"}};
  for (const auto& [code, name] : names)
    if (code == key) return name;
  return {};
}

std::string Stylus(std::string_view what, LONG x, LONG y) {
  return std::string(what) + ' ' + std::to_string(x) + ' ' + std::to_string(y);
}

}  // namespace

RecordingGame::RecordingGame(const ShellConfig& config, HeldClock& clock, RecordingWriter& writer)
    : Game(config), clock_(clock), writer_(writer), built_(std::chrono::steady_clock::now()) {
  SetEventListener(static_cast<GameEvents*>(this));
}

RecordingGame::~RecordingGame() {
  SetEventListener(nullptr);
}

void RecordingGame::WriteStart(std::uint64_t seed) {
  const std::lock_guard lock(order_);
  writer_.Line(kRecordingHeaderLine);
  if (MenuKeys()) writer_.Line(std::string(kMenuKeysHeader));
  writer_.Line("seed " + std::to_string(seed));
  for (const SettingSlot slot : kRecordedSettings)
    writer_.Line("setting " + std::string(SettingName(slot)) + ' ' +
                 std::to_string(settingsTable.GetInt(slot)));
}

std::string RecordingGame::FinalState() const {
  const std::lock_guard lock(order_);
  return StateJson(Snapshot(), lastTime_, events_);
}

std::uint64_t RecordingGame::Elapsed() {
  const auto since = std::chrono::steady_clock::now() - built_;
  const auto ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  lastTime_ = std::max(lastTime_, ms);
  return lastTime_;
}

HRESULT RecordingGame::OnCreateVideo(CGapiDisplay& display, HINSTANCE instance) {
  const std::lock_guard lock(order_);
  // The first time is the game's start, which the runner does by itself; later ones follow a
  // change of the display mode, which shows the first level's walls again.
  if (videoMade_) writer_.Line("video");
  videoMade_ = true;
  return Game::OnCreateVideo(display, instance);
}

HRESULT RecordingGame::OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) {
  const std::lock_guard lock(order_);
  const std::uint64_t time = Elapsed();
  clock_.Hold(time);
  // Minimised, or the frame thread held still: the game saw no frames in between.
  if ((frameFlags & kFrameAfterPause) != 0) writer_.Line("# paused until here");
  writer_.Line("tick " + std::to_string(time));
  const HRESULT status = Game::OnFrame(backBuffer, frameFlags);
  ++frames_;
  writer_.FlushIfDue();
  return status;
}

HRESULT RecordingGame::OnKeyDown(DWORD key, GDKEYLIST& keyList) {
  const std::lock_guard lock(order_);
  // A key the game has no use for changes nothing and is left out.
  if (const std::string_view name = KeyName(KeyMeant(key, keyList), keyList);
      !name.empty() && !IgnoredFocusLossKey())
    writer_.Line("keydown " + std::string(name));
  return Game::OnKeyDown(key, keyList);
}

HRESULT RecordingGame::OnKeyUp(DWORD key, GDKEYLIST& keyList) {
  const std::lock_guard lock(order_);
  if (const std::string_view name = KeyName(KeyMeant(key, keyList), keyList);
      !name.empty() && !IgnoredFocusLossKey())
    writer_.Line("keyup " + std::string(name));
  return Game::OnKeyUp(key, keyList);
}

// With menu keys, the press made up for a focus loss where only the game's pause would take it
// is left out: a replay cannot tell it from the player's own menu key, which the panels take.
bool RecordingGame::IgnoredFocusLossKey() const {
  return MenuKeys() && KeyFromFocusLoss() && (PanelShowing() || !Rules().GameRunning());
}

HRESULT RecordingGame::OnStylusDown(LONG x, LONG y) {
  const std::lock_guard lock(order_);
  writer_.Line(Stylus("down", x, y));
  return Game::OnStylusDown(x, y);
}

HRESULT RecordingGame::OnStylusMove(LONG x, LONG y) {
  const std::lock_guard lock(order_);
  // The pointer crosses the window all the time; only a panel follows it. Nothing can open one
  // while this lock is held, so a move left out here is one the game would have ignored.
  if (PanelShowing()) writer_.Line(Stylus("move", x, y));
  return Game::OnStylusMove(x, y);
}

HRESULT RecordingGame::OnStylusUp(LONG x, LONG y) {
  const std::lock_guard lock(order_);
  writer_.Line(Stylus("up", x, y));
  return Game::OnStylusUp(x, y);
}

void RecordingGame::SoundPlayed(DWORD waveId) {
  events_.sounds.push_back(waveId);
}

void RecordingGame::ThemeWritten(const std::u16string& fileName) {
  events_.themes.push_back(fileName);
}
