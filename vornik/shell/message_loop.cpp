// The main thread's message loop: waits for messages or the frame thread's end and dispatches
// each message to the window procedure.

#include "shell/game_shell.h"

namespace {
constexpr DWORD kMessageLoopSlice = 250;
}  // namespace

void GameShell::RunMessageLoop() {
  for (;;) {
    DWORD result =
        MsgWaitForMultipleObjectsEx(1, &threadFinished_, kMessageLoopSlice, QS_ALLINPUT, 0);
    if (result == WAIT_OBJECT_0) return;
    if (result != WAIT_OBJECT_0 + 1 && result != WAIT_TIMEOUT) {
      quitRequested_ = 1;
      continue;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quitRequested_ = 1;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}
