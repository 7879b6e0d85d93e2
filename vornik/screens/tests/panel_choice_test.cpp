// The chosen button of a panel played without a pointer: where the choice starts and how it
// moves, that a press of the stylus chooses, and the ring that marks it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/menu_panels.h"
#include "screens/testing/golden_image.h"

namespace {
using screens_test::CountDifferent;
using screens_test::PixelAt;
using screens_test::Program;

struct MoveCase {
  const char* name;
  std::vector<int> steps;
  DWORD chosenAfter;
};

TEST(PanelChoice, StartsOnTheFirstButtonAndMovesInTheirOrderWrapping) {
  const MoveCase cases[] = {
      {"at the start", {}, kNewGameButton},
      {"one on", {1}, kLoadGameButton},
      {"to the last", {1, 1, 1, 1}, kQuitGameButton},
      {"past the last to the first", {1, 1, 1, 1, 1}, kNewGameButton},
      {"back from the first to the last", {-1}, kQuitGameButton},
      {"back and on", {-1, -1, 1}, kQuitGameButton},
      {"round twice backwards", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, kNewGameButton},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto menu = BuildMainMenu(Program(), true);  // New, Load, Save, Resume, Quit
    for (int step : c.steps) menu->MoveChoice(step);
    EXPECT_EQ(menu->ChosenButtonId(), c.chosenAfter);
  }
}

TEST(PanelChoice, APanelWithoutButtonsChoosesNothing) {
  Panel panel(100, 100, Program());
  panel.MoveChoice(1);
  panel.MoveChoice(-1);
  EXPECT_EQ(panel.ChosenButtonId(), 0u);
}

TEST(PanelChoice, APressOfTheStylusChoosesTheButtonEvenWhenLiftedElsewhere) {
  auto choice = BuildDifficultyChoice(Program());  // Hard covers (60, 168)-(180, 198)
  ASSERT_EQ(choice->StylusDown(100, 180), kHardButton);
  EXPECT_EQ(choice->StylusUp(5, 5), 0u);
  EXPECT_EQ(choice->ChosenButtonId(), kHardButton);
  choice->MoveChoice(1);
  EXPECT_EQ(choice->ChosenButtonId(), kCrazyButton);
  // A press beside every button leaves the choice where it was.
  EXPECT_EQ(choice->StylusDown(5, 5), 0u);
  EXPECT_EQ(choice->ChosenButtonId(), kCrazyButton);
}

// A fixed scene to draw the panels over: 16-pixel squares of two colours.
void DrawChecker(CGapiSurface& screen) {
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  for (LONG y = 0; y < 320; y += 16) {
    for (LONG x = 0; x < 240; x += 16) {
      const RECT square{x, y, x + 16, y + 16};
      screen.FillRect(&square, ((x + y) / 16) % 2 == 0 ? 0x3070D0 : 0x404040, 0, nullptr);
    }
  }
}

// The ring lies around the button, never on it: the button's own picture is drawn unchanged,
// and the ring moves with the choice.
TEST(PanelChoice, TheRingSurroundsTheChosenButtonAndLeavesItsPictureAlone) {
  auto plain = BuildMainMenu(Program(), true);
  auto ringed = BuildMainMenu(Program(), true);
  ringed->ShowChoice();
  ringed->MoveChoice(2);  // Save Game, at (60, 140) 120 x 30 in the panel
  plain->Refresh();
  ringed->Refresh();
  const CGapiSurface& a = plain->WorkSurface();
  const CGapiSurface& b = ringed->WorkSurface();
  long inside = 0, around = 0, elsewhere = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) {
      const bool differs = PixelAt(a, x, y) != PixelAt(b, x, y);
      const bool onButton = x >= 60 && x < 180 && y >= 140 && y < 170;
      const bool nearButton = x >= 56 && x < 184 && y >= 136 && y < 174;
      if (onButton)
        inside += differs;
      else if (nearButton)
        around += differs;
      else
        elsewhere += differs;
    }
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(elsewhere, 0);
  // Three rows and columns on each side: two light, one dark.
  EXPECT_GE(around, 2 * (128 + 38) * 3 - 4 * 9);
  // Not shown, the choice draws nothing.
  auto hidden = BuildMainMenu(Program(), true);
  hidden->MoveChoice(2);
  hidden->Refresh();
  EXPECT_EQ(CountDifferent(a, hidden->WorkSurface()), 0);
}

struct RingCase {
  const char* reference;
  std::function<std::unique_ptr<Panel>()> build;
  int steps;
};

TEST(GoldenPanels, TheChosenButtonsRingOverAScene) {
  const RingCase cases[] = {
      {"screens/tests/golden/main_menu_chosen_new_game.png",
       [] { return BuildMainMenu(Program(), false); }, 0},
      {"screens/tests/golden/main_menu_in_game_chosen_resume.png",
       [] { return BuildMainMenu(Program(), true); }, 3},
      {"screens/tests/golden/difficulty_choice_chosen_crazy.png",
       [] { return BuildDifficultyChoice(Program()); }, -1},
      {"screens/tests/golden/message_chosen_ok.png",
       [] { return BuildMessage(Program(), u"Aaauchh...", PanelKind::Message); }, 0},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.reference);
    CGapiSurface screen;
    DrawChecker(screen);
    auto panel = c.build();
    panel->ShowChoice();
    panel->MoveChoice(c.steps);
    panel->Draw(screen);
    EXPECT_TRUE(golden::MatchesReference(screen, c.reference));
  }
}

}  // namespace
