/*
 * Builds the menus and message boxes and checks them in two ways. One test compares kind, place,
 * text and buttons with a table of exact screen coordinates; the others draw panels over a
 * prepared background and compare the pixels with stored pictures. Each check builds its own
 * panel, so a press or a composition from one cannot affect another.
 */
#include "screens/menu_panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/testing/golden_image.h"

namespace {
using screens_test::DrawChecker;
using screens_test::Program;

struct ButtonPlace {
  DWORD id;
  RECT screen;  // right and bottom exclusive
};

// What one built panel must look like from outside. Holding a builder instead of a panel means
// that listing the layouts constructs nothing.
struct Layout {
  const char* name;
  std::function<std::unique_ptr<Panel>()> build;
  PanelKind kind;
  // Right and bottom are exclusive here too, so right minus left is the width.
  RECT screen;
  std::u16string text;
  std::vector<ButtonPlace> buttons;
};

// The expected places, all in screen points. On the menu the buttons are 30 high and start every
// 50 rows from 40, so Quit sits at 140 without a game and at 240 when Save and Resume come before
// it. The difficulty box is 200 high: four buttons of 30 leave five equal gaps of 16, which puts
// the first at 60 + 16 = 76 and the next 46 lower.
std::vector<Layout> Layouts() {
  return {
      {"main menu without a game",
       [] { return BuildMainMenu(Program(), false); },
       PanelKind::MainMenu,
       {0, 0, 240, 320},
       u"",
       {{kNewGameButton, {60, 40, 180, 70}},
        {kLoadGameButton, {60, 90, 180, 120}},
        {kQuitGameButton, {60, 140, 180, 170}}}},
      {"main menu during a game",
       [] { return BuildMainMenu(Program(), true); },
       PanelKind::MainMenu,
       {0, 0, 240, 320},
       u"",
       {{kNewGameButton, {60, 40, 180, 70}},
        {kLoadGameButton, {60, 90, 180, 120}},
        {kSaveGameButton, {60, 140, 180, 170}},
        {kResumeButton, {60, 190, 180, 220}},
        {kQuitGameButton, {60, 240, 180, 270}}}},
      {"difficulty choice",
       [] { return BuildDifficultyChoice(Program()); },
       PanelKind::DifficultyChoice,
       {20, 60, 220, 260},
       u"",
       {{kEasyButton, {60, 76, 180, 106}},
        {kNormalButton, {60, 122, 180, 152}},
        {kHardButton, {60, 168, 180, 198}},
        {kCrazyButton, {60, 214, 180, 244}}}},
      {"message box",
       [] { return BuildMessage(Program(), u"Aaauchh...", PanelKind::Message); },
       PanelKind::Message,
       {30, 85, 210, 235},
       u"Aaauchh...",
       {{kOkButton, {90, 185, 150, 215}}}},
      {"level complete box",
       [] {
         // These 26 characters stay below the panel's limit of 45, so the whole text is expected
         // back.
         return BuildMessage(Program(), u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
       },
       PanelKind::LevelComplete,
       {30, 85, 210, 235},
       u"Level complete! BRAVOOOOO!",
       {{kOkButton, {90, 185, 150, 215}}}},
  };
}

TEST(MenuPanels, KindsPlacesButtonsAndTextsAreExact) {
  for (const Layout& layout : Layouts()) {
    SCOPED_TRACE(layout.name);
    auto panel = layout.build();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(layout.kind, panel->Kind());
    EXPECT_EQ(layout.screen.left, panel->X());
    EXPECT_EQ(layout.screen.top, panel->Y());
    EXPECT_EQ(layout.screen.right - layout.screen.left, panel->Width());
    EXPECT_EQ(layout.screen.bottom - layout.screen.top, panel->Height());
    EXPECT_EQ(layout.text, panel->Text());
    EXPECT_EQ(0u, panel->HeldButtonId());
    // Must hold before the loop, which dereferences ButtonAt(i) for each expected button.
    ASSERT_EQ(layout.buttons.size(), panel->ButtonCount());
    EXPECT_EQ(panel->ButtonAt(0), panel->FirstButton());
    // The index just past the last button gives null rather than reading outside the list.
    EXPECT_EQ(nullptr, panel->ButtonAt(layout.buttons.size()));
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
      const ButtonPlace& want = layout.buttons[i];
      ImageButton* button = panel->ButtonAt(i);
      SCOPED_TRACE("button " + std::to_string(want.id));
      EXPECT_EQ(want.id, button->Id());
      EXPECT_EQ(want.id + 1, button->PressedId());
      EXPECT_FALSE(button->Pressed());
      // Button positions are relative to the panel: OK on a box at (30, 85) has x 60 and y 100,
      // giving (90, 185) on the screen.
      EXPECT_EQ(want.screen.left, panel->X() + button->x);
      EXPECT_EQ(want.screen.top, panel->Y() + button->y);
      EXPECT_EQ(want.screen.right - want.screen.left, static_cast<LONG>(button->Width()));
      EXPECT_EQ(want.screen.bottom - want.screen.top, static_cast<LONG>(button->Height()));
    }
  }
}

struct GoldenCase {
  const char* reference;
  std::function<std::unique_ptr<Panel>()> build;
};

TEST(GoldenPanels, MenusAndMessagesDrawnOverAScene) {
  const GoldenCase cases[] = {
      {"screens/tests/golden/main_menu.png", [] { return BuildMainMenu(Program(), false); }},
      {"screens/tests/golden/main_menu_in_game.png", [] { return BuildMainMenu(Program(), true); }},
      {"screens/tests/golden/difficulty_choice.png",
       [] { return BuildDifficultyChoice(Program()); }},
      {"screens/tests/golden/message_game_over.png",
       [] { return BuildMessage(Program(), u"Game Over!", PanelKind::Message); }},
      {"screens/tests/golden/message_level_complete.png",
       [] {
         return BuildMessage(Program(), u"Level complete! BRAVOOOOO!", PanelKind::LevelComplete);
       }},
  };
  for (const GoldenCase& c : cases) {
    // A new surface for each case, since panels are translucent and the previous one would show
    // through.
    CGapiSurface screen;
    DrawChecker(screen);
    c.build()->Draw(screen);
    // EXPECT lets the remaining pictures be checked after a mismatch.
    EXPECT_TRUE(golden::MatchesReference(screen, c.reference));
  }
}

TEST(GoldenPanels, APressedButtonShowsItsPressedPicture) {
  CGapiSurface screen;
  DrawChecker(screen);
  auto menu = BuildMainMenu(Program(), true);
  // The point lies inside Resume, which covers (60, 190) to (180, 220). No StylusUp follows, so
  // the button is still held when the menu is drawn. A miss ends the test here, before an
  // unpressed picture could be compared or stored as the reference.
  ASSERT_EQ(kResumeButton, menu->StylusDown(120, 200));
  menu->Draw(screen);
  EXPECT_TRUE(
      golden::MatchesReference(screen, "screens/tests/golden/main_menu_resume_pressed.png"));
}

}  // namespace
