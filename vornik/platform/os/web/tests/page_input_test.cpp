// The web edition's input translation: the page's keys, presses and visibility become the same
// messages as the desktop's events. Plain C++, so it is tried here without a browser.

#include "platform/os/web/page_input.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/os/tests/posted_message.h"
#include "platform/os/window/keys.h"
#include "platform/os/window/window.h"

namespace {

using os_test::kFirst;
using os_test::kRelease;
using os_test::kRepeat;
using os_test::Posted;

// Packs a point as mouse messages carry it in lParam, x in the low 16 bits and y above them:
// Point(10, 20) is 20 * 65536 + 10. Both must be non-negative, since a negative x would set the
// bits of y too.
LPARAM Point(int x, int y) {
  return x | (y << 16);
}

// Feeds the events in order through the caller's state, so a second call with the same state goes
// on where the first stopped. The returned action is dropped: only posted messages are compared.
std::vector<Posted> Translate(const std::vector<PageEvent>& events, HostInputState& state) {
  std::vector<Posted> posted;
  for (const PageEvent& event : events) {
    TranslatePageEvent(event, state, [&](UINT m, WPARAM w, LPARAM l) {
      posted.push_back({m, w, l});
    });
  }
  return posted;
}

PageEvent Press(PageEvent::Kind kind, LONG x, LONG y, int clicks = 1) {
  PageEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.clicks = clicks;
  return event;
}

// An expected 0 means the key is not the game's. Letters count in both cases, and "ArrowUpX" shows
// that a known name must match whole, not just as a prefix.
TEST(PageInputTest, KeysMapAsOnTheDesktop) {
  const struct {
    std::string_view key;
    DWORD expected;
  } cases[] = {
      {"ArrowUp", VK_UP},
      {"w", VK_UP},
      {"W", VK_UP},
      {"ArrowDown", VK_DOWN},
      {"s", VK_DOWN},
      {"ArrowLeft", VK_LEFT},
      {"a", VK_LEFT},
      {"ArrowRight", VK_RIGHT},
      {"D", VK_RIGHT},
      {"Escape", kMenuKey},
      {"Enter", VK_APP1},
      {" ", VK_APP1},
      {"c", VK_APP3},
      {"Home", VK_APP4},
      {"F11", 0},
      {"x", 0},
      {"", 0},
      {"Shift", 0},
      {"ArrowUpX", 0},
      {"é", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PageVirtualKey(c.key), c.expected) << c.key;
}

TEST(PageInputTest, KeyPressRepeatAndReleaseCarryTheDesktopsFlags) {
  HostInputState state;
  PageEvent down{PageEvent::Kind::KeyDown, VK_LEFT};
  PageEvent held{PageEvent::Kind::KeyDown, VK_LEFT, true};
  PageEvent up{PageEvent::Kind::KeyUp, VK_LEFT};
  // Key 0 must post nothing, so four events give three messages.
  PageEvent unused{PageEvent::Kind::KeyDown, 0};
  EXPECT_EQ(Translate({down, held, up, unused}, state),
            (std::vector<Posted>{{WM_KEYDOWN, VK_LEFT, kFirst},
                                 {WM_KEYDOWN, VK_LEFT, kRepeat},
                                 {WM_KEYUP, VK_LEFT, kRelease}}));
}

TEST(PageInputTest, APressBesideThePictureIsNoStylusAndADragStaysOnItsEdge) {
  HostInputState state;
  // Right and bottom are exclusive, so the last point inside is (479, 639).
  state.picture = RECT{0, 0, 480, 640};
  using Kind = PageEvent::Kind;
  // The press at x 500 misses the picture, so its move and release are swallowed too, although
  // (100, 100) lies inside.
  EXPECT_EQ(Translate({Press(Kind::PressDown, 500, 10), Press(Kind::PressMove, 100, 100),
                       Press(Kind::PressUp, 100, 100)},
                      state),
            std::vector<Posted>{});
  // The same state takes a new press, so the earlier release must have ended the ignored one.
  // Outside points are clamped per axis: -5 becomes 0, 700 becomes 639 and 900 becomes 479.
  EXPECT_EQ(Translate({Press(Kind::PressDown, 10, 20), Press(Kind::PressMove, -5, 700),
                       Press(Kind::PressUp, 900, 30)},
                      state),
            (std::vector<Posted>{{WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20)},
                                 {WM_MOUSEMOVE, MK_LBUTTON, Point(0, 639)},
                                 {WM_LBUTTONUP, 0, Point(479, 30)}}));
  // The cursor keeps the raw position, not the clamped 479 that was posted.
  EXPECT_EQ(state.cursorX, 900);
  EXPECT_EQ(state.cursorY, 30);
}

TEST(PageInputTest, ADoubleClickIsOneOnlyWhereTheWindowAsksForIt) {
  using Kind = PageEvent::Kind;
  for (bool doubleClicks : {false, true}) {
    // A fresh state each round, so no press is still held from the last one.
    HostInputState state;
    state.doubleClicks = doubleClicks;
    auto posted = Translate({Press(Kind::PressDown, 5, 6, 2)}, state);
    // Stops here on a wrong count, before posted[0] could read an empty vector.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
  }
}

TEST(PageInputTest, AHiddenPageOpensTheMenuAndIsMinimisedOnceAndLosingTheKeyboardOpensTheMenu) {
  HostInputState state;
  using Kind = PageEvent::Kind;
  // The second Hidden adds nothing, because the state is already minimized.
  EXPECT_EQ(Translate({PageEvent{Kind::Hidden}, PageEvent{Kind::Hidden}}, state),
            (std::vector<Posted>{{WM_KEYDOWN, kMenuKey, kFirst | kKeyFromFocusLoss},
                                 {WM_KEYUP, kMenuKey, kRelease | kKeyFromFocusLoss},
                                 {WM_SIZE, SIZE_MINIMIZED, 0}}));
  // Relies on the minimized state left above; once shown, a second Shown is silent.
  EXPECT_EQ(Translate({PageEvent{Kind::Shown}, PageEvent{Kind::Shown}}, state),
            (std::vector<Posted>{{WM_ACTIVATE, WA_ACTIVE, 0}}));
  // Losing focus sends the menu key but no WM_SIZE.
  EXPECT_EQ(Translate({PageEvent{Kind::FocusLost}, PageEvent{Kind::Close}}, state),
            (std::vector<Posted>{{WM_KEYDOWN, kMenuKey, kFirst | kKeyFromFocusLoss},
                                 {WM_KEYUP, kMenuKey, kRelease | kKeyFromFocusLoss},
                                 {WM_SYSCOMMAND, SC_CLOSE, 0}}));
}

}  // namespace
