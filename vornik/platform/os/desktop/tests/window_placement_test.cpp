// The size of a new window on desktops of many sizes, the way back from full screen, and the
// name the desktop knows the window by.

#include "platform/os/desktop/window_placement.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

// The usable size is the screen less its panels, and scale is the expected result. The desktop
// text doubles as the case's description in failures.
struct ScaleCase {
  const char* desktop;
  int usableWidth, usableHeight;
  int scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.desktop;
}

class InitialScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(InitialScaleTable, LargestWholeScaleWhoseWindowFitsWithItsFrame) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(InitialWindowScale(c.usableWidth, c.usableHeight), c.scale);
}

// The height decides in the first rows: at 320 lines per step and 40 for the frame, 1024 gives 984
// / 320 = 3 but 992 gives 952 / 320 = 2. The last row's width has no room for even one step and
// relies on the minimum of 1.
INSTANTIATE_TEST_SUITE_P(
    Desktops, InitialScaleTable,
    ::testing::Values(ScaleCase{"1280x1024, no panel: 960 + 40 fits", 1280, 1024, 3},
                      ScaleCase{"1280x1024 less a 32-pixel panel: 960 + 40 does not", 1280, 992, 2},
                      ScaleCase{"exactly 3x with its frame", 1280, 1000, 3},
                      ScaleCase{"one pixel short of 3x", 1280, 999, 2},
                      ScaleCase{"1920x1080", 1920, 1080, 3},
                      ScaleCase{"1920x1080 less a 40-pixel panel", 1920, 1040, 3},
                      ScaleCase{"3840x2160", 3840, 2160, 6}, ScaleCase{"1366x768", 1366, 768, 2},
                      ScaleCase{"800x600", 800, 600, 1},
                      ScaleCase{"smaller than the display: still 1", 320, 240, 1},
                      ScaleCase{"tall and narrow: the width decides", 500, 2000, 2},
                      ScaleCase{"narrower than the display: still 1", 200, 2000, 1}));

// Differs from Normal in every field, so restoring the wrong one cannot pass the comparison.
WindowPlacement Maximized() {
  return {true, 0, 0, 1280, 992};
}
WindowPlacement Normal() {
  return {false, 130, 40, 480, 640};
}

TEST(FullScreenSwitch, EnteringRemembersNothingToRestore) {
  FullScreenSwitch f11;
  const auto step = f11.Toggle(false, Normal());
  EXPECT_TRUE(step.fullScreen);
  EXPECT_FALSE(step.restore.has_value());
}

// Leaving is given an empty placement, so the restored one can only come from the call that
// entered. Each pass uses a new switch to keep the two placements apart.
TEST(FullScreenSwitch, LeavingRestoresTheWindowAsItWasBefore) {
  for (const WindowPlacement& before : {Maximized(), Normal()}) {
    FullScreenSwitch f11;
    f11.Toggle(false, before);
    const auto step = f11.Toggle(true, {});
    EXPECT_FALSE(step.fullScreen);
    ASSERT_TRUE(step.restore.has_value());
    EXPECT_EQ(*step.restore, before);
  }
}

// One switch goes through two rounds with different windows, which would expose a placement left
// over from the first.
TEST(FullScreenSwitch, EachRoundRestoresItsOwnWindow) {
  FullScreenSwitch f11;
  f11.Toggle(false, Maximized());
  f11.Toggle(true, {});
  f11.Toggle(false, Normal());
  const auto step = f11.Toggle(true, {});
  ASSERT_TRUE(step.restore.has_value());
  EXPECT_EQ(*step.restore, Normal());
}

// Covers full screen that was entered by some other way than Toggle, when no earlier placement is
// on record.
TEST(FullScreenSwitch, LeavingAFullScreenItDidNotEnterRestoresNothing) {
  FullScreenSwitch f11;
  const auto step = f11.Toggle(true, {});
  EXPECT_FALSE(step.fullScreen);
  EXPECT_FALSE(step.restore.has_value());
}

// Restores two environment variables when the test ends.
class SavedEnvironment {
 public:
  // An unset variable and one set to nothing are different states, so presence is kept apart from
  // the value. The value is copied because later changes to the environment may invalidate
  // getenv's pointer.
  SavedEnvironment() {
    for (int i = 0; i < 2; ++i) {
      const char* value = getenv(kNames[i]);
      had_[i] = value != nullptr;
      if (value) values_[i] = value;
    }
  }
  // As a destructor this also runs when an ASSERT leaves the test early.
  ~SavedEnvironment() {
    for (int i = 0; i < 2; ++i) {
      if (had_[i])
        setenv(kNames[i], values_[i].c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  static constexpr const char* kNames[2] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

 private:
  bool had_[2] = {};
  std::string values_[2];
};

TEST(DesktopName, IsTheMenuEntrysIdOnX11AndWayland) {
  SavedEnvironment saved;
  // A name already present in the environment would be kept, so both are cleared before the
  // default can be seen.
  for (const char* name : SavedEnvironment::kNames) unsetenv(name);
  NameDesktopWindows();
  for (const char* name : SavedEnvironment::kNames) {
    ASSERT_NE(getenv(name), nullptr) << name;
    EXPECT_STREQ(getenv(name), "org.vornik.Vornik") << name;
  }
}

// Sets both variables beforehand and expects NameDesktopWindows to leave them alone.
TEST(DesktopName, OneTheUserSetStays) {
  SavedEnvironment saved;
  for (const char* name : SavedEnvironment::kNames) setenv(name, "mine", 1);
  NameDesktopWindows();
  for (const char* name : SavedEnvironment::kNames) EXPECT_STREQ(getenv(name), "mine") << name;
}

}  // namespace
