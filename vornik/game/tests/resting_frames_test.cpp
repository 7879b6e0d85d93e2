// A frame leaves the screen as it is when nothing it is drawn from changed: every picture must be
// the one a frame drawn anew shows. The same session runs twice, once with every frame drawn (a
// frame after a pause always is), and the pictures are compared frame by frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/demo_mode.h"
#include "game/tests/game_fixture.h"
#include "platform/os/window/keys.h"
#include "screens/panel_kind.h"

namespace {

class RestingFramesTest : public GameTest {
 protected:
  struct Run {
    std::vector<std::vector<std::uint16_t>> pictures;
    int framesLeft = 0;
  };

  // The session: the bot playing through levels (its snake moves on with the exit open while
  // the HUD stays as it was), then a player's key: the title, the main menu with the sound
  // switch and a button held and let go, a game steered by keys, its menu and Resume held, and
  // the game left to itself (the boxes of its lost lives).
  Run Play(bool drawEveryFrame) {
    GameTest::TearDown();
    GameTest::SetUp();
    clock_.now = 7'000'000;
    Run run;
    CGapiSurface screen;
    screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
    DemoGame game(GameTestConfig());
    EXPECT_EQ(game.OnCreateVideo(display_, GetModuleHandleW(nullptr)), S_OK);
    GDKEYLIST keys{};
    CGapiInput().GetKeyList(&keys);
    const auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        clock_.now += 33;
        game.OnFrame(screen, drawEveryFrame ? kFrameAfterPause : 0);
        run.framesLeft += game.ScreenLeftAsItWas();
        const std::uint16_t* p = screen.Pixels();
        run.pictures.emplace_back(p, p + static_cast<std::size_t>(screen.Pitch()) * 320);
      }
    };
    const auto button = [&](DWORD id) {
      const GameSnapshot shot = game.Snapshot();
      for (const SnapshotButton& b : shot.panels.empty() ? std::vector<SnapshotButton>{}
                                                         : shot.panels.back().buttons) {
        if (b.id == id) return POINT{(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
      }
      ADD_FAILURE() << "no button " << id;
      return POINT{0, 0};
    };
    const auto hold = [&](DWORD id) {
      const POINT at = button(id);
      game.OnStylusDown(at.x, at.y);
      frames(5);
      game.OnStylusUp(at.x, at.y);
      frames(5);
    };
    frames(1500);
    game.OnKeyDown(keys.vkC, keys);
    game.OnKeyUp(keys.vkC, keys);
    frames(110);  // the title, then the main menu
    game.OnStylusDown(220, 300);  // the sound switch
    game.OnStylusUp(220, 300);
    frames(10);
    hold(kNewGameButton);
    hold(kEasyButton);
    for (DWORD key : {keys.vkLeft, keys.vkUp, keys.vkRight, keys.vkDown}) {
      game.OnKeyDown(key, keys);
      game.OnKeyUp(key, keys);
      frames(8);
    }
    game.OnKeyDown(keys.vkB, keys);  // the menu
    game.OnKeyUp(keys.vkB, keys);
    frames(10);
    hold(kResumeButton);
    frames(600);
    return run;
  }
};

TEST_F(RestingFramesTest, EveryPictureIsTheOneAFrameDrawnAnewShows) {
  const Run drawn = Play(true);
  const Run resting = Play(false);
  EXPECT_EQ(drawn.framesLeft, 0);
  EXPECT_GT(resting.framesLeft, 100);  // the menus and boxes at rest
  ASSERT_EQ(drawn.pictures.size(), resting.pictures.size());
  int wrong = 0;
  for (std::size_t i = 0; i < drawn.pictures.size(); ++i) {
    if (drawn.pictures[i] != resting.pictures[i] && wrong++ < 5) ADD_FAILURE() << "frame " << i;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
