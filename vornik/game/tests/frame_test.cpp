// The frame routine: title picture, HUD strip (bar, texts, pad, Menu button, sound icon), steps
// paced and held still under panels, and the top panel drawn last.

#include <array>
#include <sstream>

#include "game/steering.h"
#include "game/tests/game_fixture.h"
#include "rules/tests/rules_fixture.h"
#include "screens/keyed_surface.h"
#include "screens/panel_kind.h"
#include "screens/testing/golden_image.h"

namespace {

constexpr std::uint16_t kRed565 = 0xF800;

class FrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    backBuffer_.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320);
    game_ = MakeGame();
  }
  void Frame(DWORD advance = 33) {
    clock_.now += advance;
    game_->OnFrame(backBuffer_, 0);
  }
  std::uint16_t Pixel(int x, int y) const {
    return backBuffer_.Pixels()[y * backBuffer_.Pitch() + x];
  }
  int BarWidth() const {
    int width = 0;
    while (width < 240 && Pixel(width, 245) == kRed565) ++width;
    return width;
  }
  // Whether the screen at (x, y) shows the picture, wherever the picture is not transparent.
  bool Shows(DWORD id, const char16_t* type, int x, int y) {
    CGapiSurface picture;
    LoadKeyedImage(picture, GetModuleHandleW(nullptr), id, type);
    for (DWORD py = 0; py < picture.GetHeight(); ++py) {
      for (DWORD px = 0; px < picture.GetWidth(); ++px) {
        std::uint16_t p = picture.Pixels()[py * picture.Pitch() + px];
        if (p != 0xF81F && Pixel(x + px, y + py) != p) return false;
      }
    }
    return picture.GetWidth() > 0;
  }
  void SkipTitle() {
    game_->EndTitleSoon();
    Frame();
    while (game_->PanelShowing()) game_->CloseTopPanel();
  }

  CGapiSurface backBuffer_;
  std::unique_ptr<Game> game_;
};

TEST_F(FrameTest, TitleCoversTheScreenForThreeSecondsThenTheMainMenuOpens) {
  const DWORD times[] = {1000, 1000, 1000};  // 3000 ms exactly: still the title
  for (DWORD t : times) {
    Frame(t);
    EXPECT_TRUE(game_->TitleShowing());
    EXPECT_TRUE(Shows(144, u"BIN", 0, 0));
  }
  EXPECT_FALSE(game_->PanelShowing());
  Frame(1);
  EXPECT_FALSE(game_->TitleShowing());
  GameSnapshot shot = game_->Snapshot();
  ASSERT_EQ(shot.panels.size(), 1u);
  EXPECT_EQ(shot.panels[0].kind, static_cast<DWORD>(PanelKind::MainMenu));
  EXPECT_EQ(shot.panels[0].buttons.size(), 3u);
}

TEST_F(FrameTest, ATapEndsTheTitleAtTheNextFrame) {
  Frame();
  game_->OnStylusDown(10, 10);
  game_->OnStylusUp(10, 10);
  Frame();
  EXPECT_FALSE(game_->TitleShowing());
  EXPECT_TRUE(game_->PanelShowing());
}

TEST_F(FrameTest, AppleTimeBarShrinksWithTheTimerAndGoesOnceTheExitOpens) {
  SkipTitle();
  game_->StartNewGame(1);
  Frame(0);
  EXPECT_EQ(BarWidth(), 240);
  // Hold the snake still under a panel while the timer is checked: 12000 of 16000 ms gone.
  game_->Rules().FreezeAppleClock(clock_.now);
  game_->Rules().TickAppleTimer(clock_.now + 12000);
  clock_.now += 12000;
  game_->ShowMessage(u"Paused", PanelKind::Message);  // clear of the bar's rows
  Frame(0);
  EXPECT_EQ(BarWidth(), 60);
  Frame(5000);  // time in a panel does not count
  EXPECT_EQ(BarWidth(), 60);
  EXPECT_EQ(game_->Rules().AppleTimeLeft(), 4000);
  game_->CloseTopPanel();
  // The last apple: the exit opens and the bar goes.
  GameRulesArrangement::SetApplesLeft(game_->Rules(), 1);
  Grid& grid = GameRulesArrangement::GridOf(game_->Rules());
  const SnakeCell head = GameRulesArrangement::SnakeOf(game_->Rules()).Head();
  grid[CellIndex(head.x, head.y - 1)] = kAppleCell;
  game_->Rules().SetRequestedDirection(kUp);
  game_->StepGame();
  ASSERT_TRUE(game_->Rules().ExitOpen());
  Frame(0);
  EXPECT_EQ(BarWidth(), 0);
}

TEST_F(FrameTest, StepsArePacedAndHeldStillWhileAPanelIsOpen) {
  SkipTitle();
  game_->StartNewGame(0);  // 150 ms a step
  Frame(150);
  EXPECT_EQ(game_->Snapshot().snake.size(), 1u);
  Frame(1);
  EXPECT_EQ(game_->Snapshot().snake.size(), 2u);
  game_->ShowMainMenu();
  Frame(1000);
  EXPECT_EQ(game_->Snapshot().snake.size(), 2u);
  game_->CloseTopPanel();
  Frame(1);  // the panel's time counted toward the interval
  EXPECT_EQ(game_->Snapshot().snake.size(), 3u);
}

struct PadCase {
  Direction requested;
  DWORD picture;
};

TEST_F(FrameTest, PadLightsTheRequestedArrowEvenAgainstTheCourse) {
  SkipTitle();
  game_->StartNewGame(1);
  const PadCase cases[] = {{kUp, 149}, {kRight, 148}, {kDown, 146}, {kLeft, 147}};
  for (const PadCase& c : cases) {
    game_->Rules().SetRequestedDirection(c.requested);
    Frame(0);
    EXPECT_TRUE(Shows(c.picture, u"BUTTONS", 95, 260)) << c.requested;
  }
  EXPECT_TRUE(Shows(150, u"BUTTONS", 180, 260));
}

// The triangle of the pad that a tap on (x, y) of the pad picture asks for.
Direction PadTriangleAt(LONG x, LONG y) {
  const RECT pad = Game::kPadArea;
  // Facing up, every triangle but the way back answers; that one is the down triangle.
  const auto wanted = SteeringForTap(pad.left + x, pad.top + y, pad, 0, 0, kUp);
  return wanted ? *wanted : kDown;
}

TEST_F(FrameTest, EachPadPictureLightsTheTriangleATapThereAsksFor) {
  const DWORD ids[4] = {149, 148, 146, 147};  // up, right, down and left lit
  std::array<CGapiSurface, 4> pictures;
  for (int d = 0; d < 4; ++d) {
    ASSERT_EQ(LoadKeyedImage(pictures[d], GetModuleHandleW(nullptr), ids[d], u"BUTTONS"), S_OK);
    ASSERT_EQ(pictures[d].GetWidth(), 50u);
    ASSERT_EQ(pictures[d].GetHeight(), 50u);
  }
  auto pixel = [&](int d, LONG x, LONG y) {
    return pictures[d].Pixels()[y * pictures[d].Pitch() + x];
  };
  std::array<int, 4> litInOwnTriangle{};
  int stray = 0;
  std::ostringstream firstStray;
  for (LONG y = 0; y < 50; ++y) {
    for (LONG x = 0; x < 50; ++x) {
      const Direction triangle = PadTriangleAt(x, y);
      for (int d = 0; d < 4; ++d) {
        for (int e = d + 1; e < 4; ++e) {
          if (pixel(d, x, y) == pixel(e, x, y)) continue;
          // Two pictures differ only where one of them is lit.
          if (triangle == d || triangle == e) continue;
          if (stray++ == 0) {
            firstStray << "pictures " << d << " and " << e << " differ at (" << x << ", " << y
                       << ") in triangle " << triangle;
          }
        }
        // Lit: unlike all three others there.
        bool lit = triangle == d;
        for (int e = 0; e < 4 && lit; ++e) lit = e == d || pixel(d, x, y) != pixel(e, x, y);
        if (lit) ++litInOwnTriangle[d];
      }
    }
  }
  EXPECT_EQ(stray, 0) << firstStray.str();
  for (int d = 0; d < 4; ++d) EXPECT_GT(litInOwnTriangle[d], 0) << "picture " << d;
}

TEST_F(FrameTest, SoundIconShowsTheSwitch) {
  SkipTitle();
  const bool offs[] = {false, true};
  for (bool off : offs) {
    game_->SetSoundOff(off);
    Frame();
    EXPECT_TRUE(Shows(off ? 157 : 158, u"BUTTONS", 210, 295)) << off;
    EXPECT_FALSE(Shows(off ? 158 : 157, u"BUTTONS", 210, 295)) << off;
  }
}

TEST_F(FrameTest, GoldenRunningGameWithItsHud) {
  settingsTable.SetInt(SettingSlot::HighScore, 1230);
  game_->Rules().LoadHighScore();
  SkipTitle();
  game_->StartNewGame(2);
  const Direction moves[] = {kUp, kUp, kUp, kRight, kRight, kUp, kUp};
  for (Direction d : moves) {
    game_->Rules().SetRequestedDirection(d);
    Frame(141);
  }
  game_->Rules().SetRequestedDirection(kLeft);
  Frame(0);
  EXPECT_TRUE(golden::MatchesReference(backBuffer_, "game/tests/golden/running_game.png"));
  settingsTable.SetInt(SettingSlot::HighScore, 0);
}

TEST_F(FrameTest, GoldenMainMenuOverARunningGame) {
  SkipTitle();
  game_->StartNewGame(1);
  Frame(141);
  game_->ShowMainMenu();
  Frame(0);
  EXPECT_TRUE(golden::MatchesReference(backBuffer_, "game/tests/golden/menu_over_game.png"));
}

}  // namespace
