// The web edition draws only the part of a frame that changed: that rectangle must hold every
// changed pixel, however they lie, and nothing when nothing changed.

#include "platform/os/web/frame_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/os/window/display_size.h"

namespace {

struct Case {
  const char* what;
  std::vector<std::pair<int, int>> changed;  // (x, y) of the pixels that differ
  FrameDamage expected;
};

TEST(FrameDamage, TheRectangleHoldsExactlyTheChangedPixels) {
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{17, 40}}, {17, 40, 1, 1}},
      {"the corners",
       {{0, 0}, {kDisplayWidth - 1, kDisplayHeight - 1}},
       {0, 0, kDisplayWidth, kDisplayHeight}},
      {"two rows apart, the wider below", {{100, 10}, {90, 200}, {130, 200}}, {90, 10, 41, 191}},
      {"a column at the right edge",
       {{kDisplayWidth - 1, 5}, {kDisplayWidth - 1, 6}},
       {kDisplayWidth - 1, 5, 1, 2}},
  };
  const std::vector<std::uint16_t> shown(kDisplayWidth * kDisplayHeight, 0x1234);
  for (const Case& c : cases) {
    std::vector<std::uint16_t> frame = shown;
    for (auto [x, y] : c.changed) frame[y * kDisplayWidth + x] = 0xF800;
    const FrameDamage damage = ChangedRectangle(frame.data(), shown.data());
    EXPECT_EQ(damage.x, c.expected.x) << c.what;
    EXPECT_EQ(damage.y, c.expected.y) << c.what;
    EXPECT_EQ(damage.width, c.expected.width) << c.what;
    EXPECT_EQ(damage.height, c.expected.height) << c.what;
    EXPECT_EQ(damage.empty(), c.changed.empty()) << c.what;
  }
}

}  // namespace
