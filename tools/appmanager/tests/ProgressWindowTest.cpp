#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>

#include "ProgressWindow.h"

namespace {

// Widgets need an application object; the tests run on Qt's offscreen platform.
QApplication& App() {
  static int argc = 1;
  static char name[] = "appmanager_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's input devices, made for the key events, would outlive it at exit.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

TEST(ProgressWindowTest, ShowsEachStepOnTheBar) {
  App();
  ProgressWindow window(QStringLiteral("Vornik.ini"));
  window.show();
  window.ShowStep(3, 8, QStringLiteral("Copying the program"));
  EXPECT_EQ(window.StepText(), QStringLiteral("Copying the program"));
  EXPECT_EQ(window.ProgressValue(), 3);
  EXPECT_EQ(window.ProgressMaximum(), 8);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Application Manager"));
  // A screenshot for a person to look at when asked for.
  const QString shot = qEnvironmentVariable("APPMANAGER_SCREENSHOT");
  if (!shot.isEmpty()) {
    EXPECT_TRUE(window.grab().save(shot));
  }
}

TEST(ProgressWindowTest, CannotBeClosedWhileBusy) {
  App();
  ProgressWindow window(QStringLiteral("Vornik.ini"));
  window.show();
  // close() returns false when the window ignores the close event.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  window.ShowFinished(QStringLiteral("Installation complete"),
                      QStringLiteral("Vornik is installed."));
  EXPECT_EQ(window.HeadingText(), QStringLiteral("Installation complete"));
  EXPECT_EQ(window.StepText(), QStringLiteral("Vornik is installed."));
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
}

// The last window stays until it is closed, says where the game went and offers to start it.
TEST(ProgressWindowTest, InstalledWindowStaysAndOffersToStart) {
  App();
  ProgressWindow window(QStringLiteral("Vornik.ini"));
  window.show();
  int started = 0;
  int closed = 0;
  window.OnClosed = [&closed] { ++closed; };
  window.ShowInstalled(QStringLiteral("Installation complete"),
                       QStringLiteral("Vornik is in the menu under Games."),
                       QStringLiteral("Start Vornik"), [&started] { ++started; });
  ASSERT_NE(window.StartButton(), nullptr);
  ASSERT_NE(window.CloseButton(), nullptr);
  EXPECT_EQ(window.StartButton()->text(), QStringLiteral("Start Vornik"));
  EXPECT_TRUE(window.CloseButton()->isDefault());
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  // The window grew to hold the buttons whole.
  EXPECT_TRUE(window.CloseButton()->isVisible());
  EXPECT_TRUE(window.rect().contains(window.CloseButton()->geometry()));
  window.StartButton()->click();
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closed, 1);
  // Enter, as a person presses it at once, closes without starting.
  ProgressWindow second(QStringLiteral("Vornik.ini"));
  second.show();
  second.ShowInstalled(QStringLiteral("Installation complete"), QString(),
                       QStringLiteral("Start Vornik"), [&started] { ++started; });
  second.OnClosed = [&closed] { ++closed; };
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&second, &enter);
  EXPECT_FALSE(second.isVisible());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(closed, 2);
  const QString shot = qEnvironmentVariable("APPMANAGER_FINISHED_SCREENSHOT");
  if (!shot.isEmpty()) {
    window.show();
    EXPECT_TRUE(window.grab().save(shot));
  }
}

}  // namespace
