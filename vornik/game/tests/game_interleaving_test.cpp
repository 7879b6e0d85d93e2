// The two threads of a game forced into the moments between a box and what goes with it: a step
// of the frame thread just after the level-complete box has closed, and a player's input just
// after a crash. The other thread must find the game whole: either before both or after both.
// Run under ThreadSanitizer (the tsan preset) this also proves the shared fields race-free.

#include <functional>
#include <mutex>
#include <thread>

#include "game/tests/game_fixture.h"
#include "platform/os/tests/intruder_thread.h"
#include "rules/tests/rules_fixture.h"
#include "screens/panel_kind.h"

namespace {

using test_threads::Intruder;

// A clock that runs a hook, once, the first time it is read after being armed.
class HookedClock : public VirtualClock {
 public:
  DWORD Ticks() override {
    if (armed.exchange(false) && hook) hook();
    return VirtualClock::Ticks();
  }
  std::atomic<bool> armed{false};
  std::function<void()> hook;
};

// Calls a hook on the first life-lost sound, from inside the step that lost the life.
class CrashListener : public GameEvents {
 public:
  void SoundPlayed(DWORD waveId) override {
    if (waveId == kLifeLostSound && !fired.exchange(true) && hook) hook();
  }
  void ThemeWritten(const std::u16string&) override {}
  std::atomic<bool> fired{false};
  std::function<void()> hook;
};

class GameInterleavingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    hookedClock_.now = clock_.now.load();
    UseClock(&hookedClock_);
    game_ = MakeGame();
    game_->EndTitleSoon();
    game_->StartNewGame(1);
  }

  // The centre of the top panel's first button.
  static void ButtonCentre(const GameSnapshot& shot, LONG& x, LONG& y) {
    const SnapshotRect& r = shot.panels.back().buttons.at(0).rect;
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
  }

  HookedClock hookedClock_;
  std::unique_ptr<Game> game_;
};

TEST_F(GameInterleavingTest, NoStepFallsBetweenTheLevelCompleteBoxClosingAndTheNextLevel) {
  // The snake's head on the open exit, the box up: one more step of this level runs into the
  // wall above the exit.
  GameRules& rules = game_->Rules();
  GameRulesArrangement::SetApplesLeft(rules, 0);
  GameRulesArrangement::GridOf(rules)[CellIndex(kExitX, kExitY)] = kEmptyCell;
  GameRulesArrangement::SnakeOf(rules).Reset();
  rules.SetRequestedDirection(kRight);
  game_->StepGame();
  rules.SetRequestedDirection(kUp);
  for (int i = 0; i < kGridSize && !game_->PanelShowing(); ++i) {
    hookedClock_.now += 200;
    game_->StepGame();
  }
  GameSnapshot shot = game_->Snapshot();
  ASSERT_EQ(shot.panels.size(), 1u);
  ASSERT_EQ(shot.panels[0].kind, static_cast<DWORD>(PanelKind::LevelComplete));
  ASSERT_EQ(shot.level, 1);
  const std::int32_t lives = shot.lives;
  LONG x = 0, y = 0;
  ButtonCentre(shot, x, y);

  std::unique_ptr<Intruder> frameThread;
  bool boxClosedAtHook = false;
  bool stepRanThrough = true;
  hookedClock_.hook = [&] {
    // The next level reads the clock: the box is closed, the level not yet started.
    boxClosedAtHook = !game_->PanelShowing();
    const DWORD due = hookedClock_.now + 1000;
    frameThread = std::make_unique<Intruder>([&, due] { game_->StepIfDue(due); });
    stepRanThrough = frameThread->RanThrough();
  };
  game_->OnStylusDown(x, y);
  hookedClock_.armed = true;
  game_->OnStylusUp(x, y);
  frameThread.reset();  // joins
  ASSERT_TRUE(boxClosedAtHook) << "the hook did not fall between the close and the next level";
  EXPECT_FALSE(stepRanThrough) << "the frame thread stepped between the close and the next level";

  shot = game_->Snapshot();
  EXPECT_EQ(shot.level, 2);
  EXPECT_EQ(shot.lives, lives);
  EXPECT_TRUE(shot.panels.empty()) << "a box covers the new level";
  EXPECT_TRUE(shot.gameRunning);
}

struct CrashInputCase {
  const char* name;
  std::function<void(Game&)> input;
};

TEST_F(GameInterleavingTest, InputBetweenACrashAndItsBoxNeverReachesTheRestartedLevel) {
  // A tap on the left triangle of the pad, and the left key: both ask for left.
  const CrashInputCase cases[] = {
      {"tap",
       [](Game& g) {
         g.OnStylusDown(100, 285);
         g.OnStylusUp(100, 285);
       }},
      {"key",
       [](Game& g) {
         CGapiInput input;
         GDKEYLIST keys{};
         input.GetKeyList(&keys);
         g.OnKeyDown(keys.vkLeft, keys);
       }},
  };
  for (const CrashInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    while (game_->PanelShowing()) game_->CloseTopPanel();
    game_->StartNewGame(1);
    game_->Rules().SetRequestedDirection(kRight);
    CrashListener listener;
    std::unique_ptr<Intruder> player;
    listener.hook = [&] {
      player = std::make_unique<Intruder>([&] { c.input(*game_); });
      player->RanThrough();
    };
    game_->SetEventListener(&listener);
    std::thread frames([&] {
      for (int i = 0; i < 100 && !game_->PanelShowing(); ++i) {
        hookedClock_.now += 200;
        game_->StepGame();
      }
    });
    frames.join();
    player.reset();
    game_->SetEventListener(nullptr);
    ASSERT_TRUE(listener.fired) << "the snake never crashed";

    const GameSnapshot shot = game_->Snapshot();
    ASSERT_FALSE(shot.panels.empty());
    EXPECT_EQ(shot.panels[0].text, u"Aaauchh...");
    EXPECT_EQ(shot.requestedDirection, kUp) << "the input steered the restarted level";
  }
}

}  // namespace
