// Start-up, failure paths and shutdown of Run.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/testing/os_testing.h"
#include "shell/tests/shell_fixture.h"

namespace {

using kit_testing::KitOperation;

TEST_F(ShellTest, RunsFramesAndEndsNormally) {
  RecordingShell shell;
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_EQ(shell.frames, 3);
  EXPECT_EQ(shell.releases, 1);
  EXPECT_EQ(shell.MainWindow(), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ShellTest, IncompleteConfigurationFailsWithoutAWindow) {
  // Each configuration breaks a single field, so a failing pass points to the check that was
  // missed.
  ShellConfig noInstance = TestConfig();
  noInstance.instance = nullptr;
  ShellConfig noTitle = TestConfig();
  noTitle.title = nullptr;
  ShellConfig noRate = TestConfig();
  noRate.frameRate = 0;
  for (const ShellConfig& config : {noInstance, noTitle, noRate}) {
    boxes_.clear();
    RecordingShell shell(config);
    EXPECT_EQ(shell.Run(), E_FAIL);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"Invalid configuration.");
    EXPECT_EQ(Boxes()[0].caption, u"Error");
    // No window exists yet at this point, so the box has no owner.
    EXPECT_EQ(Boxes()[0].owner, nullptr);
    EXPECT_EQ(Boxes()[0].type, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    EXPECT_EQ(shell.frames, 0);
  }
}

TEST_F(ShellTest, ClassRegistrationFailure) {
  // Takes the shell's class name first, so that its own registration under that name is refused.
  WNDCLASSW taken{};
  taken.lpfnWndProc = DefWindowProcW;
  taken.lpszClassName = u"Shell Test WndCls";
  ASSERT_NE(RegisterClassW(&taken), 0);
  RecordingShell shell;
  EXPECT_EQ(shell.Run(), E_FAIL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Could not register main window class.");
  EXPECT_EQ(Boxes()[0].owner, nullptr);
}

TEST_F(ShellTest, WindowFailureWithoutADesktop) {
  // SDL finds no driver of this name, so no window can be made. The final 1 overrides a value
  // already set in the environment.
  setenv("SDL_VIDEODRIVER", "no-such-desktop", 1);
  RecordingShell shell;
  EXPECT_EQ(shell.Run(), E_FAIL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Could not create main window.");
  EXPECT_EQ(Boxes()[0].owner, nullptr);
}

struct DisplayFailure {
  KitOperation operation;
  std::uint32_t status;
  const char16_t* text;
};

// Makes one display step fail in each pass. Run must return that very status, draw no frame and
// show a single box, still owned by the window.
TEST_F(ShellTest, DisplayFailuresShowTheirTextOnceWhenTheWindowCloses) {
  // OpenDisplay appears with three statuses, because the text depends on the status too: two of
  // them replace the usual message and its code line.
  const DisplayFailure failures[] = {
      {KitOperation::SetDisplayMode, 0x80004005u,
       u"Could not change display mode.\nError code=0x80004005."},
      {KitOperation::OpenDisplay, 0x80004005u, u"Could not open display.\nError code=0x80004005."},
      {KitOperation::GetBackBuffer, 0x80004005u,
       u"Could not retrieve backbuffer.\nError code=0x80004005."},
      {KitOperation::OpenDisplay, 0xC8660130u,
       u"Missing or incorrect file: \"gx.dll\". Please copy this file to the \\windows folder "
       u"on this device."},
      {KitOperation::OpenDisplay, 0xC8660120u,
       u"This application requires a 16-bit Pocket PC or Smartphone."},
  };
  for (const DisplayFailure& failure : failures) {
    boxes_.clear();
    kit_testing::FailNext(failure.operation, static_cast<HRESULT>(failure.status));
    RecordingShell shell;
    EXPECT_EQ(shell.Run(), static_cast<HRESULT>(failure.status));
    EXPECT_EQ(shell.frames, 0);
    EXPECT_EQ(shell.releases, 0);  // the game's system was never started
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, failure.text);
    EXPECT_NE(Boxes()[0].owner, nullptr);  // shown over the window, before it goes
    EXPECT_EQ(shell.MainWindow(), nullptr);
    // The next pass registers the same class name and would fail if it were still taken. Messages
    // left in the queue could likewise reach the next shell.
    UnregisterClassW(u"Shell Test WndCls", GetModuleHandleW(nullptr));
    ClearMessageQueue();
  }
}

// The player gets the desktop's taskbar back before a start-up failure's box asks to be read.
TEST_F(ShellTest, TaskbarIsBackBeforeTheStartUpErrorBox) {
  for (KitOperation operation :
       {KitOperation::SetDisplayMode, KitOperation::OpenDisplay, KitOperation::GetBackBuffer}) {
    SCOPED_TRACE(static_cast<int>(operation));
    // Both hooks append to this one list, so its order shows whether the taskbar or the box came
    // first.
    std::vector<std::string> events;
    SetFullScreenHook([&](HWND, DWORD state) {
      events.push_back((state & SHFS_SHOWTASKBAR) != 0 ? "taskbar shown" : "taskbar hidden");
    });
    SetMessageBoxHook([&](HWND, const std::u16string&, const std::u16string&, UINT) {
      events.push_back("box");
      return 1;
    });
    kit_testing::FailNext(operation, E_FAIL);
    RecordingShell shell;
    EXPECT_EQ(shell.Run(), E_FAIL);
    // The hooks refer to the local events list, so they are removed before it goes out of scope.
    SetFullScreenHook(nullptr);
    SetMessageBoxHook(nullptr);
    const auto box = std::find(events.begin(), events.end(), "box");
    ASSERT_NE(box, events.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), "box"), 1);
    // The reversed search starts just before the box and finds the latest taskbar change ahead of
    // it. With "taskbar hidden", "taskbar shown", "box" it stops at "taskbar shown"; changes after
    // the box do not count.
    const auto lastTaskbar = std::find_if(std::make_reverse_iterator(box), events.rend(),
                                          [](const std::string& e) { return e != "box"; });
    ASSERT_NE(lastTaskbar, events.rend()) << "the taskbar was never restored";
    EXPECT_EQ(*lastTaskbar, "taskbar shown");
    UnregisterClassW(u"Shell Test WndCls", GetModuleHandleW(nullptr));
    ClearMessageQueue();
  }
}

TEST_F(ShellTest, FrameThreadCreationFailure) {
  os_testing::FailNextThreadCreation(ERROR_NOT_ENOUGH_MEMORY);
  RecordingShell shell;
  EXPECT_EQ(shell.Run(), E_FAIL);
  // Unlike after a display failure, the game's system is already running when the thread is
  // created, so it must be released once.
  EXPECT_EQ(shell.releases, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  // ERROR_NOT_ENOUGH_MEMORY is 8, hence the 0x8.
  EXPECT_EQ(Boxes()[0].text, u"Could not create primary thread.\nError code=0x8.");
}

TEST_F(ShellTest, FailingFrameEndsTheGameWithoutATextOfItsOwn) {
  RecordingShell shell;
  // Frames count from 0, so the second one fails and the total stays at 2. Run still returns S_OK,
  // as a failing frame only ends the game.
  shell.onFrame = [](int frame) { return frame == 1 ? E_FAIL : S_OK; };
  EXPECT_EQ(shell.Run(), S_OK);
  EXPECT_EQ(shell.frames, 2);
  EXPECT_TRUE(Boxes().empty());
}

// A shell that runs an action on the main thread when its window gets a private message.
class ShellWithAction : public RecordingShell {
 public:
  static constexpr UINT kRunAction = WM_USER + 50;
  std::function<void()> action;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunAction) return RecordingShell::WindowProc(window, message, wParam, lParam);
    action();
    return 0;
  }
};

// Starts a second shell from inside the first one's message handling, so the first window is sure
// to exist. The second Run must return S_OK without drawing a frame or keeping a window.
TEST_F(ShellTest, SecondStartFindsTheRunningWindowAndCreatesNothing) {
  ShellWithAction running;
  RecordingShell second;
  // 1 stands for "not run yet", as it is neither S_OK nor E_FAIL.
  std::atomic<HRESULT> secondStatus{1};
  running.onFrame = [&](int frame) {
    if (frame == 0) PostMessageW(running.MainWindow(), ShellWithAction::kRunAction, 0, 0);
    // Looked at in each frame, so the first game goes on until the second Run has returned.
    if (secondStatus != 1) running.RequestQuit();
    return S_OK;
  };
  running.action = [&] { secondStatus = second.Run(); };
  EXPECT_EQ(running.Run(), S_OK);
  EXPECT_EQ(secondStatus, S_OK);
  EXPECT_EQ(second.frames, 0);
  EXPECT_EQ(second.MainWindow(), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
