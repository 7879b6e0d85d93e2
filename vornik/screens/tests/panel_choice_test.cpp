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
using screens_test::DrawChecker;
using screens_test::PixelAt;
using screens_test::Program;

GDKEYLIST Keys() {
  GDKEYLIST keys{};
  CGapiInput().GetKeyList(&keys);
  return keys;
}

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

// Taking keys, a panel answers every key itself: the direction keys move the choice, A presses
// the chosen button and the menu key the way back, where there is one; a release presses nothing.
TEST(PanelChoice, TakingKeysItMovesPressesAndBacksOut) {
  const GDKEYLIST k = Keys();
  struct KeyCase {
    const char* what;
    std::function<std::unique_ptr<Panel>()> build;
    std::vector<DWORD> downs;
    DWORD pressed;  // by the last key
  };
  const KeyCase cases[] = {
      {"A on the first", [] { return BuildMainMenu(Program(), false); }, {k.vkA}, kNewGameButton},
      {"down, right, A",
       [] { return BuildMainMenu(Program(), true); },
       {k.vkDown, k.vkRight, k.vkA},
       kSaveGameButton},
      {"up and left go back round",
       [] { return BuildMainMenu(Program(), true); },
       {k.vkUp, k.vkLeft, k.vkA},
       kResumeButton},
      {"the menu key on the game's menu: Resume",
       [] { return BuildMainMenu(Program(), true); },
       {k.vkDown, k.vkB},
       kResumeButton},
      {"the menu key on the menu without a game: nothing",
       [] { return BuildMainMenu(Program(), false); },
       {k.vkB},
       0},
      {"the menu key on the difficulty choice: nothing",
       [] { return BuildDifficultyChoice(Program()); },
       {k.vkB},
       0},
      {"the menu key on a box: OK",
       [] { return BuildMessage(Program(), u"Game Over!", PanelKind::Message); },
       {k.vkB},
       kOkButton},
      {"the menu key on the level's end: OK",
       [] { return BuildMessage(Program(), u"Level complete!", PanelKind::LevelComplete); },
       {k.vkB},
       kOkButton},
      {"moving presses nothing",
       [] { return BuildDifficultyChoice(Program()); },
       {k.vkDown, k.vkDown},
       0},
      {"the C key is taken and does nothing",
       [] { return BuildDifficultyChoice(Program()); },
       {k.vkC},
       0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = c.build();
    panel->TakeKeys(k);
    DWORD pressed = 0;
    for (const DWORD key : c.downs) {
      EXPECT_TRUE(panel->OnKey(key, true));
      pressed = panel->TakeKeyPress();
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(panel->TakeKeyPress(), 0u);  // read once
    EXPECT_TRUE(panel->OnKey(k.vkA, false));
    EXPECT_EQ(panel->TakeKeyPress(), 0u);
  }
  // Without keys taken, every key is declined and nothing moves.
  auto plain = BuildMainMenu(Program(), true);
  for (const DWORD key : {k.vkDown, k.vkA, k.vkB}) EXPECT_FALSE(plain->OnKey(key, true));
  EXPECT_EQ(plain->TakeKeyPress(), 0u);
  EXPECT_EQ(plain->ChosenButtonId(), kNewGameButton);
}

// The ring lies around the button, never on it: the button's own picture is drawn unchanged,
// and the ring moves with the choice.
TEST(PanelChoice, TheRingSurroundsTheChosenButtonAndLeavesItsPictureAlone) {
  auto plain = BuildMainMenu(Program(), true);
  auto ringed = BuildMainMenu(Program(), true);
  ringed->TakeKeys(Keys());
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
  // Without keys, the choice draws nothing.
  auto hidden = BuildMainMenu(Program(), true);
  hidden->MoveChoice(2);
  hidden->Refresh();
  EXPECT_EQ(CountDifferent(a, hidden->WorkSurface()), 0);
}

// A Draw composes the box again only when something in it changed: after each change, a panel
// kept and drawn all along shows what a panel brought to that state at once shows.
TEST(PanelChoice, EachChangeShowsAtTheNextDrawOfAPanelDrawnAllAlong) {
  using Change = void (*)(Panel&);
  const Change changes[] = {
      [](Panel& p) { p.SetText(u"Paused"); },
      [](Panel& p) { p.ButtonAt(0)->Press(); },
      [](Panel& p) { p.ButtonAt(0)->Release(); },
      [](Panel& p) { p.ButtonAt(1)->Press(); },
      [](Panel& p) { p.ButtonAt(1)->x += 3; },
      [](Panel& p) { p.TakeKeys(Keys()); },
      [](Panel& p) { p.MoveChoice(2); },
      [](Panel& p) { p.SetText(u""); },
  };
  CGapiSurface screen, fresh;
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  ASSERT_EQ(GD_OK, fresh.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  auto kept = BuildMainMenu(Program(), true);
  kept->Draw(screen);
  for (std::size_t done = 1; done <= std::size(changes); ++done) {
    changes[done - 1](*kept);
    screen.FillRect(nullptr, 0x204060, 0, nullptr);
    kept->Draw(screen);
    auto brought = BuildMainMenu(Program(), true);
    for (std::size_t i = 0; i < done; ++i) changes[i](*brought);
    fresh.FillRect(nullptr, 0x204060, 0, nullptr);
    brought->Draw(fresh);
    EXPECT_EQ(CountDifferent(screen, fresh), 0) << "after change " << done;
  }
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
    panel->TakeKeys(Keys());
    panel->MoveChoice(c.steps);
    panel->Draw(screen);
    EXPECT_TRUE(golden::MatchesReference(screen, c.reference));
  }
}

}  // namespace
