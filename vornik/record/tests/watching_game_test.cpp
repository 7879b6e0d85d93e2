// Watching a recording ends on the watcher's own key, as the desktop hands keys over; the press
// the desktop makes up when the window loses the keyboard is not one of them.

#include "record/watching_game.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/vornik_config.h"
#include "platform/os/desktop/desktop_input.h"
#include "screens/panel_kind.h"

namespace {

// One desktop event and whether the playback should have asked to quit a few frames after it.
struct WatchCase {
  const char* name;
  SDL_Event event;
  bool ends;
};

// TranslateDesktopEvent turns this into at least one message too, so the case tests that the
// message is dropped, not that none came.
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
  std::string recording(kRecordingHeaderLine);
  recording += '\n';
  for (std::uint64_t time = 0; time < 3000; time += 33)
    recording += "tick " + std::to_string(time) + "\n";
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
      WatchingGame game(config, clock, RecordedPlay(recording));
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

// A session ended with Quit Game: the recorded game asks to quit, and the window still keeps
// the last frame for its look before it closes, as after a session ended with the close box.
TEST(WatchingGameTest, AfterTheRecordedQuitGameTheLastFrameStaysTwoSeconds) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vornik-watching-q-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  setenv("VORNIK_DEVICE_DIR", folder.c_str(), 1);
  // The title tapped away, the main menu without a game, Quit Game.
  const std::string recording =
      std::string(kRecordingHeaderLine) + "\ntick 0\ntap 120 160\ntick 33\ntap 120 155\n";
  HeldClock clock;
  UseClock(&clock);
  {
    const ShellConfig config = VornikShellConfig();
    WatchingGame game(config, clock, RecordedPlay(recording));
    CGapiDisplay display;
    ASSERT_EQ(game.OnCreateVideo(display, config.instance), S_OK);
    CGapiSurface backBuffer;
    backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
    game.OnFrame(backBuffer, 0);
    game.OnFrame(backBuffer, 0);
    const GameSnapshot menu = game.Snapshot();
    ASSERT_EQ(menu.panels.size(), 1u) << "the recorded Quit Game is not on the main menu";
    game.OnFrame(backBuffer, 0);  // finds the recording at its end, after its Quit Game
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_FALSE(game.QuitRequested()) << "the window closed with the recorded Quit Game";
    while (!game.QuitRequested() &&
           std::chrono::steady_clock::now() - ended < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      game.OnFrame(backBuffer, 0);
    }
    EXPECT_TRUE(game.QuitRequested());
    EXPECT_GE(std::chrono::steady_clock::now() - ended, std::chrono::seconds(2));
  }
  UseClock(nullptr);
  std::filesystem::remove_all(folder);
}

// A recording made with menu keys is watched with them: its keys end the title and press New
// Game; watched without them, the same keys leave the menu alone.
TEST(WatchingGameTest, KeysOnPanelsActAsRecordedWithMenuKeys) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vornik-watching-k-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  setenv("VORNIK_DEVICE_DIR", folder.c_str(), 1);
  std::string recording(kRecordingHeaderLine);
  for (const char* line : {"tick 0", "key c", "tick 33", "key a", "tick 66", "tick 99"})
    recording += std::string("\n") + line;
  recording += '\n';
  for (const bool menuKeys : {true, false}) {
    SCOPED_TRACE(menuKeys ? "with menu keys" : "without");
    HeldClock clock;
    UseClock(&clock);
    {
      const ShellConfig config = VornikShellConfig();
      WatchingGame game(config, clock, RecordedPlay(recording));
      game.UseMenuKeys(menuKeys);
      CGapiDisplay display;
      ASSERT_EQ(game.OnCreateVideo(display, config.instance), S_OK);
      CGapiSurface backBuffer;
      backBuffer.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
      for (int frame = 0; frame < 4; ++frame) game.OnFrame(backBuffer, 0);
      const GameSnapshot shot = game.Snapshot();
      EXPECT_EQ(shot.titleShowing, !menuKeys);
      const DWORD top = shot.panels.empty() ? 0 : shot.panels.back().kind;
      EXPECT_EQ(top, menuKeys ? static_cast<DWORD>(PanelKind::DifficultyChoice) : 0u);
    }
    UseClock(nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
