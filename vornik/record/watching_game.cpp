/*
 * Plays recorded commands into the base game, one recorded frame for each OnFrame call. OnFrame
 * applies the inputs up to the next tick, waits until that tick is due, holds the clock at the
 * recorded time and then runs Game::OnFrame. Recorded input goes straight to the Game:: handlers,
 * while the overrides receive the watcher's own input. Two flags stay apart: recordingQuit_ ends
 * the reading of commands, stopping_ ends the window.
 */
#include "record/watching_game.h"

#include <thread>

#include "platform/os/window/keys.h"
#include "replay/replay_session.h"

namespace {

// A pause in the recording (the window minimised) is shown this long at most.
constexpr std::chrono::milliseconds kLongestGap{1000};
// Behind by more than this, the playback goes on from now instead of hurrying.
constexpr std::chrono::milliseconds kGiveUpCatchingUp{200};
// The last frame stays this long before the window closes.
constexpr std::chrono::milliseconds kLastLook{2000};

}  // namespace

WatchingGame::WatchingGame(const ShellConfig& config, HeldClock& clock, RecordedPlay recording)
    : Game(config), clock_(clock), recording_(std::move(recording)) {
  CGapiInput input;
  input.GetKeyList(&keys_);
}

void WatchingGame::Apply(const Command& command) {
  // Indexed by the numeric value of command.key, so the order here must match the HardwareKey
  // enumerators.
  const DWORD codes[] = {keys_.vkUp, keys_.vkDown, keys_.vkLeft, keys_.vkRight,
                         keys_.vkA,  keys_.vkB,    keys_.vkC,    keys_.vkStart};
  const DWORD code = codes[static_cast<int>(command.key)];
  switch (command.kind) {
    case CommandKind::Seed:
      UseRandomSeed(command.count);
      break;
    case CommandKind::Setting:
      ApplyStoredSetting(*this, command.slot, command.value);
      break;
    case CommandKind::Video:
      Game::OnCreateVideo(display_, Instance());
      break;
    case CommandKind::Key:
    case CommandKind::KeyDown:
      Game::OnKeyDown(code, keys_);
      // Key is a press and a release in one, so it alone falls through to OnKeyUp.
      if (command.kind == CommandKind::KeyDown) break;
      [[fallthrough]];
    case CommandKind::KeyUp:
      Game::OnKeyUp(code, keys_);
      break;
    case CommandKind::Tap:
    case CommandKind::StylusDown:
      Game::OnStylusDown(command.x, command.y);
      // ApplyUntilFrame applies nothing once recordingQuit_ is set, so finding it set here means
      // the quit came during the press, and the release is left out.
      if (command.kind == CommandKind::StylusDown || recordingQuit_) break;
      [[fallthrough]];
    case CommandKind::StylusUp:
      Game::OnStylusUp(command.x, command.y);
      break;
    case CommandKind::StylusMove:
      Game::OnStylusMove(command.x, command.y);
      break;
    case CommandKind::Quit:
      RequestQuit();
      break;
    default:
      break;
  }
}

// For "keydown a, tick 100, keyup a, tick 133" the first call presses the key and gives 100, the
// second releases it and gives 133.
bool WatchingGame::ApplyUntilFrame(std::uint64_t& time) {
  Command command;
  while (!recordingQuit_ && recording_.Next(command)) {
    if (command.kind == CommandKind::Tick) {
      time = command.count;
      return true;
    }
    Apply(command);
  }
  return false;
}

void WatchingGame::WaitFor(std::uint64_t time) {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    due_ = now;
  } else {
    // Unsigned, so ticks must not go back. Ticks 1000, 1033 and 6033 move due_ by 33 ms and then
    // by 1000 ms, not 5000.
    const auto gap = std::chrono::milliseconds(time - lastTime_);
    due_ += std::min<std::chrono::milliseconds>(gap, kLongestGap);
    if (now - due_ > kGiveUpCatchingUp) due_ = now;
  }
  lastTime_ = time;
  // Sleeps in slices of at most 50 ms, so that stopping_ is noticed soon.
  while (!stopping_ && std::chrono::steady_clock::now() < due_)
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(
        due_ - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
}

HRESULT WatchingGame::OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) {
  if (stopping_) {
    // The base's version, because the override would only end the recording.
    Game::RequestQuit();
    return S_OK;
  }
  if (ended_) {
    if (std::chrono::steady_clock::now() - endedAt_ >= kLastLook) Game::RequestQuit();
    return S_OK;
  }
  std::uint64_t time = 0;
  // No frame is run at the end, so the picture is left as it was.
  if (!ApplyUntilFrame(time)) {
    ended_ = true;
    endedAt_ = std::chrono::steady_clock::now();
    return S_OK;
  }
  WaitFor(time);
  clock_.Hold(time);
  return Game::OnFrame(backBuffer, frameFlags);
}

HRESULT WatchingGame::RequestQuit() {
  recordingQuit_ = true;
  return S_OK;
}

// Like the demo, the player's first key or click ends the playback.
HRESULT WatchingGame::OnKeyDown(DWORD, GDKEYLIST&) {
  stopping_ = true;
  return S_OK;
}

HRESULT WatchingGame::OnKeyUp(DWORD, GDKEYLIST&) {
  return S_OK;
}

HRESULT WatchingGame::OnStylusDown(LONG, LONG) {
  stopping_ = true;
  return S_OK;
}

HRESULT WatchingGame::OnStylusMove(LONG, LONG) {
  return S_OK;
}

HRESULT WatchingGame::OnStylusUp(LONG, LONG) {
  return S_OK;
}

LRESULT WatchingGame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Clicking another window makes up a menu-key press; the watcher has pressed nothing.
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && (lParam & kKeyFromFocusLoss) != 0) return 0;
  return Game::WindowProc(window, message, wParam, lParam);
}
