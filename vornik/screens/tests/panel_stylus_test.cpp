/*
 * Feeds scripted stylus presses, moves and lifts to the difficulty choice and checks how the panel
 * tracks the held button. Every scenario gets a panel of its own and runs its events on it in
 * order, so what an event expects depends on the ones before it. After each event the test
 * compares the returned id, the set of buttons shown pressed and the held id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/menu_panels.h"

namespace {
using screens_test::Program;

enum class Stylus { Down, Move, Up };

// One stylus call in screen coordinates and what must hold right after it; an id of 0 stands for
// no button.
struct Event {
  Stylus what;
  LONG x, y;
  DWORD returned;
  unsigned pressedAfter;  // bit i: button i shows pressed
  DWORD heldAfter;
};

struct Scenario {
  const char* name;
  std::vector<Event> events;
};

// The difficulty choice stands at (20, 60); Easy covers (60, 76)-(180, 106) on screen and Normal
// (60, 122)-(180, 152). Easy's first column is x 60 and its first row y 76.
constexpr LONG kOnEasy[] = {100, 90};
constexpr LONG kOnNormal[] = {100, 130};
// Left of and above the panel's origin at (20, 60), so it misses the panel as well as its buttons.
constexpr LONG kNowhere[] = {5, 5};

Event At(Stylus what, const LONG (&point)[2], DWORD returned, unsigned pressed, DWORD held) {
  return {what, point[0], point[1], returned, pressed, held};
}

// Being held and showing pressed are separate states: leaving Easy clears its pressed bit but
// keeps its id held until the lift. In these scenarios a move returns an id only when it re-enters
// the held button, and a lift only when it ends on it. The low edges lie outside the hit area: x
// 60 misses Easy, while 61 and 179 hit it.
TEST(PanelStylus, PressDragAndReleaseFollowTheHeldButton) {
  const Scenario scenarios[] = {
      {"tap on a button triggers it",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Up, kOnEasy, kEasyButton, 0, 0)}},
      {"left edge column is outside", {{Stylus::Down, 60, 90, 0, 0, 0}}},
      {"one pixel right of the left edge is inside",
       {{Stylus::Down, 61, 90, kEasyButton, 0b1, kEasyButton}}},
      {"top row is outside", {{Stylus::Down, 100, 76, 0, 0, 0}}},
      {"one pixel below the top row is inside",
       {{Stylus::Down, 100, 77, kEasyButton, 0b1, kEasyButton}}},
      {"last column and row are inside", {{Stylus::Down, 179, 105, kEasyButton, 0b1, kEasyButton}}},
      {"drag off and lift elsewhere triggers nothing",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Move, kNowhere, 0, 0, kEasyButton), At(Stylus::Up, kNowhere, 0, 0, 0)}},
      {"drag onto a second button never presses it",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Move, kOnNormal, 0, 0, kEasyButton),
        At(Stylus::Move, kOnNormal, 0, 0, kEasyButton), At(Stylus::Up, kOnNormal, 0, 0, 0)}},
      {"drag off and back on triggers the button",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Move, kNowhere, 0, 0, kEasyButton),
        At(Stylus::Move, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Up, kOnEasy, kEasyButton, 0, 0)}},
      {"moving within the pressed button changes nothing",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        {Stylus::Move, 101, 91, 0, 0b1, kEasyButton},
        At(Stylus::Up, kOnEasy, kEasyButton, 0, 0)}},
      {"a down beside every button keeps the held id",
       {At(Stylus::Down, kOnEasy, kEasyButton, 0b1, kEasyButton),
        At(Stylus::Down, kNowhere, 0, 0b1, kEasyButton)}},
      {"a lift without a press triggers nothing", {At(Stylus::Up, kOnNormal, 0, 0, 0)}},
      {"a move without a press presses nothing", {At(Stylus::Move, kOnNormal, 0, 0, 0)}},
      {"the second button works alike",
       {At(Stylus::Down, kOnNormal, kNormalButton, 0b10, kNormalButton),
        At(Stylus::Up, kOnNormal, kNormalButton, 0, 0)}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    auto panel = BuildDifficultyChoice(Program());
    // The scenarios use absolute screen points, so their results would mean nothing with another
    // origin; a failure here ends the whole test.
    ASSERT_EQ(20, panel->X());
    ASSERT_EQ(60, panel->Y());
    int step = 0;
    for (const Event& e : scenario.events) {
      SCOPED_TRACE("event " + std::to_string(step++));
      DWORD returned = 0;
      switch (e.what) {
        case Stylus::Down:
          returned = panel->StylusDown(e.x, e.y);
          break;
        case Stylus::Move:
          returned = panel->StylusMove(e.x, e.y);
          break;
        case Stylus::Up:
          returned = panel->StylusUp(e.x, e.y);
          break;
      }
      EXPECT_EQ(e.returned, returned);
      // Packs the pressed buttons into one mask, so a wrongly pressed second button fails too:
      // Normal alone has index 1 and gives 1 << 1 = 0b10.
      unsigned pressed = 0;
      for (std::size_t i = 0; i < panel->ButtonCount(); ++i) {
        if (panel->ButtonAt(i)->Pressed()) pressed |= 1u << i;
      }
      EXPECT_EQ(e.pressedAfter, pressed);
      EXPECT_EQ(e.heldAfter, panel->HeldButtonId());
    }
  }
}

}  // namespace
