// Watching a recording ends on the watcher's own key, as the desktop hands keys over; the press
// the desktop makes up when the window loses the keyboard is not one of them.

#include "record/watching_game.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/vornik_config.h"
#include "platform/os/desktop/desktop_input.h"

namespace {

struct WatchCase {
  const char* name;
  SDL_Event event;
  bool ends;
};

SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

SDL_Event KeyPress(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  return event;
}

TEST(WatchingGameTest, EndsOnTheWatchersKeyButNotOnFocusLoss) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vornik-watching-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  setenv("VORNIK_DEVICE_DIR", folder.c_str(), 1);
  std::vector<Command> recording;
  for (std::uint64_t time = 0; time < 3000; time += 33) {
    Command tick;
    tick.kind = CommandKind::Tick;
    tick.count = time;
    recording.push_back(tick);
  }
  const WatchCase cases[] = {
      {"another window takes the keyboard", FocusLost(), false},
      {"Escape", KeyPress(SDLK_ESCAPE), true},
      {"an arrow key", KeyPress(SDLK_LEFT), true},
  };
  for (const WatchCase& c : cases) {
    HeldClock clock;
    UseClock(&clock);
    {
      const ShellConfig config = VornikShellConfig();
      WatchingGame game(config, clock, recording);
      CGapiDisplay display;
      ASSERT_EQ(game.OnCreateVideo(display, config.instance), S_OK);
      CGapiSurface backBuffer;
      backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
      game.OnFrame(backBuffer, 0);
      HostInputState state;
      int posted = 0;
      TranslateDesktopEvent(c.event, state, [&](UINT message, WPARAM wParam, LPARAM lParam) {
        ++posted;
        game.WindowProc(nullptr, message, wParam, lParam);
      });
      EXPECT_GT(posted, 0) << c.name;
      for (int frame = 0; frame < 3; ++frame) game.OnFrame(backBuffer, 0);
      EXPECT_EQ(game.QuitRequested(), c.ends) << c.name;
    }
    UseClock(nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
