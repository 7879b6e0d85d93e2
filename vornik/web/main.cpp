// The web edition's entry point: the device folder in the page's storage, then the game as the
// desktop plays it. Runs on a worker thread of its own (PROXY_TO_PTHREAD), so the message loop
// may wait as on the desktop while the page's thread stays free for the browser. The page passes
// the desktop's command line (web/page.js): --demo, or --record with a file of the page's memory
// that the page reads once the game ended, and --menu-keys.

#include <emscripten.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/command_line.h"
#include "game/demo_mode.h"
#include "game/game.h"
#include "game/vornik_config.h"
#include "platform/os/threads/clock.h"
#include "platform/os/web/page_clock.h"
#include "platform/os/web/page_storage.h"
#include "platform/os/window/window.h"
#include "record/sessions.h"
#include "replay/state_json.h"
#include "shell/settings_table.h"

namespace {

// The page's storage is mounted here; the game's device folder is inside it.
constexpr char kStorageFolder[] = "/vornik";
constexpr char kDeviceFolder[] = "/vornik/device";

// The game in play, for Module.vornikState (tests and the page's own tools read its state).
std::mutex playingLock;
const Game* playing = nullptr;

void ShowInPlay(const Game* game) {
  std::lock_guard<std::mutex> hold(playingLock);
  playing = game;
}

template <typename GameType>
int Play(bool menuKeys) {
  GameType game(VornikShellConfig());
  game.UseMenuKeys(menuKeys);
  ShowInPlay(&game);
  const int status = game.Run();
  ShowInPlay(nullptr);
  return status;
}

}  // namespace

// The state of the game in play as the replay runner prints it, at the game's clock; null while
// none plays (before it is built, after it ended). Valid until the next call; the browser's
// thread is the only caller.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornik_page_state() {
  static std::string json;
  std::lock_guard<std::mutex> hold(playingLock);
  if (!playing) return nullptr;
  json = StateJson(playing->Snapshot(), GetTickCount(), {});
  return json.c_str();
}

// 1 while a game runs with nothing over it (no title, menu or box), else 0: the page listens for
// gamepads only outside such a run, or while one is in use (web/page_controls.js).
extern "C" EMSCRIPTEN_KEEPALIVE int vornik_page_in_play() {
  std::lock_guard<std::mutex> hold(playingLock);
  if (!playing) return 0;
  const GameSnapshot shot = playing->Snapshot();
  return shot.gameRunning && !shot.titleShowing && shot.panels.empty() ? 1 : 0;
}

int main(int argc, char** argv) {
  // No thread of the game is ever cancelled; a thread that may be waits in slices of 100 ms to
  // look, and the message loop waits here for its events and messages most of the time.
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  const GameCommandLine commandLine =
      ParseGameCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "vornik: %s\n", commandLine.error.c_str());
    return 2;
  }
  const GameOptions& options = commandLine.options;
  ::setenv("VORNIK_DEVICE_DIR", kDeviceFolder, 1);
  std::string problem;
  // Without storage the game still plays; the page has said why nothing will be kept.
  if (!OpenPageStorage(kStorageFolder, problem)) {
    std::fprintf(stderr, "vornik: stored values: %s\n", problem.c_str());
  }
  static PageClock clock;
  UseClock(&clock);
  const std::uint64_t seed = DrawRandomSeed();
  UseRandomSeed(seed);
  const bool menuKeys = options.menuKeys;
  int status = !options.recordPath.empty()
                   ? PlayRecorded(options.recordPath, seed, "", {}, menuKeys, ShowInPlay)
               : options.demo ? Play<DemoGame>(menuKeys)
                              : Play<Game>(menuKeys);
  if (!settingsTable.ReportExitSave() && status == 0) status = 1;
  MAIN_THREAD_EM_ASM(
      {
        const path = UTF8ToString($1);
        if (path) Module.vornikRecording = FS.readFile(path, {encoding : 'utf8'});
        Module.vornikGameEnded($0);
      },
      status, options.recordPath.c_str());
  return status;
}
