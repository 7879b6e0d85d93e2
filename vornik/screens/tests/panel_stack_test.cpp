#include "screens/panel_stack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/os/tests/paced_thread.h"
#include "screen_test_support.h"
#include "screens/menu_panels.h"

namespace {
using screens_test::Program;

std::unique_ptr<Panel> Message(const char16_t* text) {
  return BuildMessage(Program(), text, PanelKind::Message);
}

TEST(PanelStack, NewestIsOnTopAndClosingTheLastClearsShowing) {
  PanelStack stack;
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(nullptr, stack.Topmost());

  stack.Push(BuildMainMenu(Program(), false));
  stack.Push(Message(u"Game Over!"));
  EXPECT_TRUE(stack.Showing());
  ASSERT_EQ(2u, stack.Size());
  EXPECT_EQ(PanelKind::MainMenu, stack.At(0)->Kind());
  EXPECT_EQ(stack.At(1), stack.Topmost());
  EXPECT_EQ(u"Game Over!", stack.Topmost()->Text());
  EXPECT_EQ(nullptr, stack.At(2));

  stack.CloseTop();
  // One panel is still open, so closing the top one must not clear the flag.
  EXPECT_TRUE(stack.Showing());
  EXPECT_EQ(PanelKind::MainMenu, stack.Topmost()->Kind());
  stack.CloseTop();
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(nullptr, stack.Topmost());
  EXPECT_EQ(0u, stack.Size());

  // With nothing open, closing changes nothing.
  stack.CloseTop();
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(0u, stack.Size());
}

TEST(PanelStack, PushingNothingOpensNothing) {
  PanelStack stack;
  stack.Push(nullptr);
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(0u, stack.Size());
}

TEST(PanelStack, ClearDestroysEveryPanel) {
  PanelStack stack;
  stack.Push(Message(u"one"));
  stack.Push(Message(u"two"));
  stack.Clear();
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(0u, stack.Size());
}

// An action taken under the lock closes a panel and opens the next on the same thread.
TEST(PanelStack, TheLockCanBeTakenAgainByItsHolder) {
  PanelStack stack;
  stack.Push(Message(u"Game Over!"));
  stack.Lock();
  Panel* top = stack.Topmost();
  ASSERT_NE(nullptr, top);
  // The box is at (30, 85), so the point becomes (90, 115) in it, within the button at 60 to 120
  // by 100 to 130.
  EXPECT_EQ(kOkButton, top->StylusDown(120, 200));
  // Destroys the panel behind top, which must not be used after this line.
  stack.CloseTop();
  stack.Push(BuildMainMenu(Program(), false));
  EXPECT_EQ(PanelKind::MainMenu, stack.Topmost()->Kind());
  stack.Unlock();

  // Released completely: another thread gets it.
  std::thread other([&] {
    // Had the first thread left one level of the lock held, this would block and the join would
    // never return.
    stack.Lock();
    stack.CloseTop();
    stack.Unlock();
  });
  other.join();
  EXPECT_FALSE(stack.Showing());
}

// The frame thread draws the top panel under the lock while the window thread opens, presses
// and closes panels; each panel opened is drawn while it is open. Each of the window thread's
// moves runs beside one frame, paced as the frame timer paces the real thread.
TEST(PanelStack, DrawingWhileAnotherThreadOpensAndClosesPanels) {
  constexpr int kPanels = 40;
  PanelStack stack;
  CGapiSurface screen;
  ASSERT_EQ(GD_OK, screen.CreateSurface(GDSURFACE_SYSTEMMEMORY, 240, 320));
  std::atomic<int> draws{0};

  test_threads::PacedThread frame([&] {
    stack.Lock();
    if (Panel* top = stack.Topmost()) {
      top->Draw(screen);
      draws.fetch_add(1);
    }
    stack.Unlock();
  });

  for (int i = 0; i < kPanels; ++i) {
    frame.Start();
    stack.Push(i % 2 == 0 ? Message(u"Ooooopss...") : BuildMainMenu(Program(), true));
    frame.Await();
    // Open from before this frame to after it: the frame must draw it.
    const int before = draws.load();
    frame.Start();
    stack.Lock();
    Panel* top = stack.Topmost();
    const DWORD pressed =
        top->StylusDown(top->X() + top->FirstButton()->x + 5, top->Y() + top->FirstButton()->y + 5);
    stack.Unlock();
    frame.Await();
    EXPECT_EQ(before + 1, draws.load()) << "panel " << i;
    EXPECT_NE(0u, pressed);
    frame.Start();
    stack.CloseTop();
    frame.Await();
  }

  EXPECT_GE(draws.load(), kPanels);
  EXPECT_FALSE(stack.Showing());
  EXPECT_EQ(0u, stack.Size());
}

}  // namespace
