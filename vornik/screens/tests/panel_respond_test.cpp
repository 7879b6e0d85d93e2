// The panel stack's one entry for every input: what reaches the top panel, and what is left for
// the game.

#include <gtest/gtest.h>

#include <vector>

#include "screen_test_support.h"
#include "screens/menu_panels.h"
#include "screens/panel_stack.h"

namespace {
using screens_test::Program;
using Kind = PanelInput::Kind;

// A panel that takes the keys it is told to and remembers every key it was shown.
class KeyPanel : public Panel {
 public:
  KeyPanel(DWORD takes, std::vector<std::pair<DWORD, bool>>& seen)
      : Panel(100, 60, Program()), takes_(takes), seen_(seen) {}
  // Notes the key before answering, so a declined key is on record too and a test can tell "shown
  // and declined" from "never shown".
  bool OnKey(DWORD key, bool down) override {
    seen_.emplace_back(key, down);
    return key == takes_;
  }

 private:
  DWORD takes_;
  // A reference, so the test can still read the record after the stack has closed the panel; the
  // vector must outlive the panel.
  std::vector<std::pair<DWORD, bool>>& seen_;
};

const PanelInput kEveryInput[] = {
    PanelInput::Key(0x26, true),
    PanelInput::Key(0x26, false),
    PanelInput::Stylus(Kind::StylusDown, 5, 5),
    PanelInput::Stylus(Kind::StylusMove, 6, 6),
    PanelInput::Stylus(Kind::StylusUp, 6, 6),
};

TEST(PanelRespond, WithNoPanelOpenNothingIsTaken) {
  PanelStack stack;
  for (const PanelInput& input : kEveryInput) {
    EXPECT_FALSE(stack.Respond(input).taken) << static_cast<int>(input.kind);
  }
}

// Today's panels are played with the stylus: they take all of it and decline every key, which
// the game then sees.
TEST(PanelRespond, TheGamesPanelsTakeTheStylusAndDeclineEveryKey) {
  const struct {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing; each
    // call builds a new panel and hands its ownership to Push.
    std::unique_ptr<Panel> (*build)();
    PanelKind kind;
  } panels[] = {
      {"main menu", [] { return BuildMainMenu(Program(), true); }, PanelKind::MainMenu},
      {"difficulty", [] { return BuildDifficultyChoice(Program()); }, PanelKind::DifficultyChoice},
      {"message", [] { return BuildMessage(Program(), u"Game Over!", PanelKind::Message); },
       PanelKind::Message},
  };
  for (const auto& p : panels) {
    PanelStack stack;
    stack.Push(p.build());
    for (DWORD key : {0x25u, 0x26u, 0x27u, 0x28u, 0xC1u, 0xC2u, 0xC3u, 0xC4u}) {
      for (bool down : {true, false}) {
        const PanelResponse response = stack.Respond(PanelInput::Key(key, down));
        EXPECT_FALSE(response.taken) << p.what << ", key " << key;
        // The kind is filled in even for a declined key.
        EXPECT_EQ(p.kind, response.kind) << p.what;
      }
    }
    for (Kind kind : {Kind::StylusDown, Kind::StylusMove, Kind::StylusUp}) {
      EXPECT_TRUE(stack.Respond(PanelInput::Stylus(kind, 0, 0)).taken) << p.what;
    }
  }
}

TEST(PanelRespond, OnlyTheTopPanelSeesAKeyAndItsAnswerIsKept) {
  // Declared before the stack so that they are destroyed after it, since the panels inside refer
  // to them.
  std::vector<std::pair<DWORD, bool>> bottomSaw, topSaw;
  PanelStack stack;
  stack.Push(std::make_unique<KeyPanel>(0x26, bottomSaw));
  stack.Push(std::make_unique<KeyPanel>(0x28, topSaw));

  EXPECT_TRUE(stack.Respond(PanelInput::Key(0x28, true)).taken);
  EXPECT_FALSE(stack.Respond(PanelInput::Key(0x26, true)).taken);  // the bottom one would take it
  EXPECT_TRUE(stack.Respond(PanelInput::Key(0x28, false)).taken);
  // Three entries although only two keys were taken: the declined 0x26 was shown to the top panel
  // as well, and went no further down.
  const std::vector<std::pair<DWORD, bool>> expected = {{0x28, true}, {0x26, true}, {0x28, false}};
  EXPECT_EQ(expected, topSaw);
  EXPECT_TRUE(bottomSaw.empty());

  // Uncovers the bottom panel, which now takes the same press that was declined above. Its record
  // then holds that one entry, so nothing it missed while covered is replayed.
  stack.CloseTop();
  EXPECT_TRUE(stack.Respond(PanelInput::Key(0x26, true)).taken);
  EXPECT_EQ((std::vector<std::pair<DWORD, bool>>{{0x26, true}}), bottomSaw);
}

TEST(PanelRespond, AButtonLiftedOnIsNamedWithItsPanelsKind) {
  PanelStack stack;
  stack.Push(BuildMessage(Program(), u"Level complete!", PanelKind::LevelComplete));
  Panel* top = stack.Topmost();
  ImageButton* ok = top->FirstButton();
  ASSERT_NE(nullptr, ok);
  // A button's position is relative to its panel, while the stylus point is not. With a panel at
  // 20 and a button at 30 in it, x is 20 + 30 + 1 = 51, the 1 putting the point just inside the
  // button's edge.
  const LONG x = top->X() + ok->x + 1, y = top->Y() + ok->y + 1;
  EXPECT_EQ(ok->Id(), stack.Respond(PanelInput::Stylus(Kind::StylusDown, x, y)).button);
  const PanelResponse lifted = stack.Respond(PanelInput::Stylus(Kind::StylusUp, x, y));
  EXPECT_TRUE(lifted.taken);
  EXPECT_EQ(ok->Id(), lifted.button);
  EXPECT_EQ(PanelKind::LevelComplete, lifted.kind);
}

}  // namespace
