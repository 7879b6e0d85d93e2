// The desktop input translation table: which messages each desktop event gives the game.

#include "platform/os/desktop/desktop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/tests/posted_message.h"
#include "platform/os/window/keys.h"
#include "platform/os/window/window.h"

namespace {

using os_test::kFirst;
using os_test::kRelease;
using os_test::kRepeat;
using os_test::Posted;

// Starts from a zeroed event and fills in only the key symbol, type and repeat flag. The scancode
// stays 0, so these cases exercise a translation that goes by the symbol.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// A fresh press, with the repeat flag clear. Repeats and releases have to be built with Key.
SDL_Event Down(SDL_Keycode key) {
  return Key(SDL_KEYDOWN, key);
}
// The kind of window event sits in a field of its own, one byte wide, below the common
// SDL_WINDOWEVENT type, hence the cast. The window id stays 0.
SDL_Event Window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  return e;
}
// Serves presses and releases alike, as the type tells them apart. The controller's id stays 0 and
// the pressed state is not filled in either.
SDL_Event Pad(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
// SDL counts the clicks itself: 1 is a single click and 2 the second press of a double click. The
// cases with 2 rely on that count alone and send no earlier press.
SDL_Event Click(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}
// Takes a mask of the buttons held during the move, such as SDL_BUTTON_LMASK, not a button number
// as Click does. A mask of 0 is plain hovering.
SDL_Event Motion(Uint32 buttons, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = buttons;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// One row of the table: the events go in one after another, and the messages from all of them
// together must equal the posted list. The expected action is that of the last event alone. The
// two input settings, doubleClicks and picture, are copied into the state before the first event.
// Cases that leave the picture all zero expect stylus points to pass unchanged, as in the tap at
// (10, 20).
struct TranslationCase {
  const char* label;
  std::vector<SDL_Event> events;
  std::vector<Posted> posted;
  HostAction lastAction = HostAction::None;
  bool doubleClicks = false;
  RECT picture{0, 0, 0, 0};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TranslationCase. It makes a failure show the label instead of the raw bytes of the struct.
void PrintTo(const TranslationCase& c, std::ostream* os) {
  *os << c.label;
}

// Holds no state of its own. Whatever a case needs is built afresh in the test body, so the cases
// cannot influence each other.
class DesktopTranslation : public ::testing::TestWithParam<TranslationCase> {};

// Plays one row of the table through the translation, collecting each posted message through the
// callback and comparing the whole record at the end.
TEST_P(DesktopTranslation, GivesTheHandheldsMessages) {
  const TranslationCase& c = GetParam();
  // One state serves all events of a case, because some results depend on what came before: a
  // restore posts WM_ACTIVATE after a minimise but posts nothing when it comes alone.
  HostInputState state;
  state.doubleClicks = c.doubleClicks;
  state.picture = c.picture;
  std::vector<Posted> posted;
  HostAction action = HostAction::None;
  for (const SDL_Event& event : c.events) {
    // Each event overwrites the action, so an action returned by an earlier event of a case is not
    // checked. A case about an action should therefore have its event last.
    action = TranslateDesktopEvent(event, state, [&](UINT m, WPARAM w, LPARAM l) {
      posted.push_back({m, w, l});
    });
  }
  // Comparing whole vectors checks number and order as well as content, so a surplus message fails
  // the case. That is how the rows with an empty list prove that an event is dropped.
  EXPECT_EQ(posted, c.posted);
  EXPECT_EQ(action, c.lastAction);
}

// Packs a point as the mouse messages carry it, x in the low 16 bits and y above them: Point(10,
// 20) is 10 + 20 * 65536 = 1310730. It does not mask x, so a negative x would overwrite the y
// half. The expected points are all zero or greater.
constexpr LPARAM Point(int x, int y) {
  return x | (y << 16);
}

// The labels become test names through the lambda at the end, so they must be unique and hold only
// letters and digits. The picture's right and bottom edges are exclusive: for RECT{20, 0, 260,
// 320} the outermost points are 20 and 259 across, 0 and 319 down. A press outside it is dropped
// together with the drag and release that follow, even where these reach the picture. A drag begun
// inside is clamped instead, so (5, 400) arrives as (20, 319) and (300, -3) as (259, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopTranslation,
    ::testing::Values(
        TranslationCase{"arrows",
                        {Down(SDLK_UP), Down(SDLK_DOWN), Down(SDLK_LEFT), Down(SDLK_RIGHT)},
                        {{WM_KEYDOWN, VK_UP, kFirst},
                         {WM_KEYDOWN, VK_DOWN, kFirst},
                         {WM_KEYDOWN, VK_LEFT, kFirst},
                         {WM_KEYDOWN, VK_RIGHT, kFirst}}},
        TranslationCase{"wasd",
                        {Down(SDLK_w), Down(SDLK_s), Down(SDLK_a), Down(SDLK_d)},
                        {{WM_KEYDOWN, VK_UP, kFirst},
                         {WM_KEYDOWN, VK_DOWN, kFirst},
                         {WM_KEYDOWN, VK_LEFT, kFirst},
                         {WM_KEYDOWN, VK_RIGHT, kFirst}}},
        TranslationCase{"escapeIsTheMenuKey",
                        {Down(SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
                        {{WM_KEYDOWN, kMenuKey, kFirst}, {WM_KEYUP, kMenuKey, kRelease}}},
        TranslationCase{"otherHardwareKeys",
                        {Down(SDLK_RETURN), Down(SDLK_SPACE), Down(SDLK_c), Down(SDLK_HOME)},
                        {{WM_KEYDOWN, VK_APP1, kFirst},
                         {WM_KEYDOWN, VK_APP1, kFirst},
                         {WM_KEYDOWN, VK_APP3, kFirst},
                         {WM_KEYDOWN, VK_APP4, kFirst}}},
        TranslationCase{
            "heldKeyRepeatsMarkedAsRepeats",
            {Down(SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_LEFT, true), Key(SDL_KEYUP, SDLK_LEFT)},
            {{WM_KEYDOWN, VK_LEFT, kFirst},
             {WM_KEYDOWN, VK_LEFT, kRepeat},
             {WM_KEYUP, VK_LEFT, kRelease}}},
        TranslationCase{"unknownKeyIsDropped", {Down(SDLK_x), Key(SDL_KEYUP, SDLK_x)}, {}},
        TranslationCase{"f11TogglesFullScreen", {Down(SDLK_F11)}, {}, HostAction::ToggleFullScreen},
        TranslationCase{"heldF11TogglesOnce", {Key(SDL_KEYDOWN, SDLK_F11, true)}, {}},
        TranslationCase{"focusLossIsAMenuKeyPress",
                        {Window(SDL_WINDOWEVENT_FOCUS_LOST)},
                        {{WM_KEYDOWN, kMenuKey, kFirst | kKeyFromFocusLoss},
                         {WM_KEYUP, kMenuKey, kRelease | kKeyFromFocusLoss}}},
        TranslationCase{"minimiseThenRestore",
                        {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
                        {{WM_SIZE, SIZE_MINIMIZED, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}},
                        HostAction::Present},
        TranslationCase{"restoreWithoutMinimiseOnlyRedraws",
                        {Window(SDL_WINDOWEVENT_RESTORED)},
                        {},
                        HostAction::Present},
        TranslationCase{
            "closeButton", {Window(SDL_WINDOWEVENT_CLOSE)}, {{WM_SYSCOMMAND, SC_CLOSE, 0}}},
        TranslationCase{"desktopQuit", {SDL_Event{SDL_QUIT}}, {{WM_SYSCOMMAND, SC_CLOSE, 0}}},
        TranslationCase{
            "resizeLaysOutAgain", {Window(SDL_WINDOWEVENT_SIZE_CHANGED)}, {}, HostAction::Relayout},
        TranslationCase{
            "tap",
            {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
             Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21)},
            {{WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20)}, {WM_LBUTTONUP, 0, Point(11, 21)}}},
        TranslationCase{
            "rightButtonIsNoStylus", {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20)}, {}},
        TranslationCase{"doubleTapWhenTheClassAsks",
                        {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, 2)},
                        {{WM_LBUTTONDBLCLK, MK_LBUTTON, Point(5, 6)}},
                        HostAction::None,
                        true},
        TranslationCase{"doubleTapOtherwiseATap",
                        {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, 2)},
                        {{WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 6)}}},
        TranslationCase{"hoverIsNoStylusMove", {Motion(0, 30, 40), Motion(0, 31, 41)}, {}},
        TranslationCase{"dragMovesTheStylus",
                        {Motion(SDL_BUTTON_LMASK, 30, 40)},
                        {{WM_MOUSEMOVE, MK_LBUTTON, Point(30, 40)}}},
        TranslationCase{"padDirectionsAndStart",
                        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
                         Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                         Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                         Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                         Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
                         Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START)},
                        {{WM_KEYDOWN, VK_UP, kFirst},
                         {WM_KEYDOWN, VK_DOWN, kFirst},
                         {WM_KEYDOWN, VK_LEFT, kFirst},
                         {WM_KEYDOWN, VK_RIGHT, kFirst},
                         {WM_KEYDOWN, kMenuKey, kFirst},
                         {WM_KEYUP, kMenuKey, kRelease}}},
        TranslationCase{"padAAndB",
                        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                         Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
                         Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
                         Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)},
                        {{WM_KEYDOWN, VK_APP1, kFirst},
                         {WM_KEYUP, VK_APP1, kRelease},
                         {WM_KEYDOWN, kBackKey, kFirst},
                         {WM_KEYUP, kBackKey, kRelease}}},
        TranslationCase{
            "padPluggedIn", {SDL_Event{SDL_CONTROLLERDEVICEADDED}}, {}, HostAction::OpenController},
        // A window 280 wide: the picture between black borders of 20 pixels.
        TranslationCase{
            "pressOnTheBorderIsNoStylus",
            {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 100), Motion(SDL_BUTTON_LMASK, 30, 100),
             Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 100)},
            {},
            HostAction::None,
            false,
            RECT{20, 0, 260, 320}},
        TranslationCase{"doubleClickOnTheBorderIsNoStylus",
                        {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 265, 10, 2),
                         Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 265, 10)},
                        {},
                        HostAction::None,
                        true,
                        RECT{20, 0, 260, 320}},
        TranslationCase{
            "pressOnThePictureRightAfterOneBesideIt",
            {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 19, 100),
             Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 19, 100),
             Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 0),
             Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 259, 319)},
            {{WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 0)}, {WM_LBUTTONUP, 0, Point(259, 319)}},
            HostAction::None,
            false,
            RECT{20, 0, 260, 320}},
        TranslationCase{"dragLeavingThePictureStaysOnItsEdge",
                        {Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100),
                         Motion(SDL_BUTTON_LMASK, 5, 400), Motion(SDL_BUTTON_LMASK, 300, -3),
                         Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 330)},
                        {{WM_LBUTTONDOWN, MK_LBUTTON, Point(100, 100)},
                         {WM_MOUSEMOVE, MK_LBUTTON, Point(20, 319)},
                         {WM_MOUSEMOVE, MK_LBUTTON, Point(259, 0)},
                         {WM_LBUTTONUP, 0, Point(259, 319)}},
                        HostAction::None,
                        false,
                        RECT{20, 0, 260, 320}}),
    [](const auto& info) { return std::string(info.param.label); });

// The cursor position lives in the state, apart from the messages. Hovering posts no stylus move,
// as the table shows, yet it must still update the position.
TEST(DesktopTranslationCursor, FollowsTheMouseWithOrWithoutAButton) {
  HostInputState state;
  // The messages do not matter here, but the translation still needs somewhere to post them.
  auto ignore = [](UINT, WPARAM, LPARAM) {};
  TranslateDesktopEvent(Motion(0, 70, 80), state, ignore);
  EXPECT_EQ(state.cursorX, 70);
  EXPECT_EQ(state.cursorY, 80);
  // No motion event comes between the two, so the new position can only have been taken from the
  // button event itself.
  TranslateDesktopEvent(Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 90, 100), state, ignore);
  EXPECT_EQ(state.cursorX, 90);
  EXPECT_EQ(state.cursorY, 100);
}

}  // namespace
