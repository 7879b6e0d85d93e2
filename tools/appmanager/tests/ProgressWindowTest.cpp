/*
 * Drives a real ProgressWindow offscreen: one test reads a step back from the window, the other
 * checks that it refuses to close until ShowFinished has been called. Both call App() first,
 * because a widget cannot be built without the application object.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>

#include "ProgressWindow.h"

namespace {

// Widgets need an application object; the tests run on Qt's offscreen platform.
QApplication& App() {
  // QApplication keeps references to argc and argv, so they are static and live as long as it
  // does.
  static int argc = 1;
  static char name[] = "appmanager_tests";
  static char* argv[] = {name, nullptr};
  // Must come before the constructor below, which picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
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

}  // namespace
