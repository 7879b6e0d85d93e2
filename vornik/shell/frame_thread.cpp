// The frame thread of the shell: paces, runs and flips frames, serves display mode changes and
// waits while the game is paused.

#include "platform/os/threads/clock.h"
#include "shell/game_shell.h"

namespace {
// In milliseconds; a paused thread can notice a resume or a quit up to about this much late.
constexpr DWORD kPausePoll = 250;
}  // namespace

DWORD GameShell::FrameThread(void* shell) {
  static_cast<GameShell*>(shell)->RunFrames();
  return 0;
}

void GameShell::RunFrames() {
  DWORD frameFlags = 0;
  while (!quitRequested_) {
    if (modeChangeRequested_ && !quitRequested_ && !ServeModeChange()) break;
    if (minimizeRequested_ && !quitRequested_) {
      // Reading and zeroing in one step means a request made at the same moment is either taken
      // here or left for the next pass. Its number travels in the message.
      const std::int32_t request = minimizeRequested_.exchange(0);
      PostMessageW(window_, WM_PAUSE_FOR_MINIMIZE, static_cast<WPARAM>(request), 0);
    }
    if (!quitRequested_ && active_) {
      // A skipped frame is still flipped and paced below, so a count of 3 gives three flips before
      // OnFrame runs.
      if (framesToSkip_ > 0) {
        --framesToSkip_;
      } else if (FAILED(OnFrame(backBuffer_, frameFlags))) {
        break;
      }
    }
    if (!quitRequested_ && active_ && display_.Flip() == GDERR_BACKBUFFERLOST) {
      display_.GetBackBuffer(&backBuffer_);
    }
    frameFlags &= ~kFrameLate;
    if (!quitRequested_ && active_ && timer_.WaitForNextFrame() == GDWARN_FRAMELATE) {
      frameFlags |= kFrameLate;
      Sleep(1);
    }
    // Cleared on each pass, so a pause marks just the pass that follows it.
    frameFlags &= ~kFrameAfterPause;
    if (!quitRequested_ && !active_) {
      if (pauseHandshake_) SetEvent(threadPaused_);
      while (!quitRequested_ && !active_) Sleep(kPausePoll);
      frameFlags |= kFrameAfterPause;
    }
  }
  // Reached however the loop ends, also after a failed frame or mode change. threadFinished_ ends
  // the main thread's message loop, and threadPaused_ releases a main thread still waiting for a
  // pause to be confirmed.
  SetEvent(threadPaused_);
  SetEvent(threadFinished_);
}

// Serves a display mode change on the frame thread; false ends the thread.
bool GameShell::ServeModeChange() {
  HRESULT status;
  if (FAILED(status = display_.SetDisplayMode(displayMode_))) {
    SetErrorText(u"Could not change display mode.", status);
    return false;
  }
  if (FAILED(status = display_.GetBackBuffer(&backBuffer_))) {
    SetErrorText(u"Could not retrieve backbuffer.", status);
    return false;
  }
  if (FAILED(OnCreateVideo(display_, config_.instance))) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  PostMessageW(window_, WM_MOUSEMOVE, 0, static_cast<LPARAM>(cursor.x | (cursor.y << 16)));
  Sleep(10);
  timer_.StartTimer(config_.frameRate);
  modeChangeRequested_ = 0;
  return true;
}
