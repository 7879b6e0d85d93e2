/*
 * Checks the button's hit area, its switch between two faces and its behaviour without pictures,
 * then the keyed surfaces it is drawn from. The tests load real pictures through Program(), so the
 * expected sizes depend on those resources.
 */
#include "screens/image_button.h"

#include <gtest/gtest.h>

#include "screen_test_support.h"
#include "screens/keyed_surface.h"
#include "screens/panel_kind.h"

namespace {
using screens_test::CountDifferent;
using screens_test::Program;

struct ContainsCase {
  LONG px, py;
  bool inside;
};

// A 120 x 30 button at (10, 20): its first column and first row are outside, its last inside.
TEST(ImageButton, ContainsIsStrictOnTheLeftAndTop) {
  ImageButton button(Program(), kNewGameButton, PressedImageOf(kNewGameButton));
  ASSERT_EQ(120u, button.Width());
  ASSERT_EQ(30u, button.Height());
  button.x = 10;
  button.y = 20;
  // Inside runs from x = 11 to 129 and from y = 21 to 49. The far limits are 10 + 120 = 130 and 20
  // + 30 = 50, both already outside. The cases step over each side by one pixel, then try corners
  // and points far away.
  const ContainsCase cases[] = {
      {10, 30, false}, {11, 30, true},  {129, 30, true},  {130, 30, false},
      {60, 20, false}, {60, 21, true},  {60, 49, true},   {60, 50, false},
      {11, 21, true},  {129, 49, true}, {10, 20, false},  {-5, -5, false},
      {-1, 30, false}, {60, -1, false}, {200, 30, false}, {60, 300, false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(c.inside, button.Contains(c.px, c.py)) << "(" << c.px << ", " << c.py << ")";
  }
}

TEST(ImageButton, PressAndReleaseSwitchTheFaceBetweenItsTwoPictures) {
  ImageButton button(Program(), kOkButton, PressedImageOf(kOkButton));
  CGapiSurface normal, pressed;
  LoadKeyedImage(normal, Program(), kOkButton, kButtonsType);
  LoadKeyedImage(pressed, Program(), PressedImageOf(kOkButton), kButtonsType);
  // With two equal pictures the face checks below would pass even if Press did nothing.
  ASSERT_GT(CountDifferent(normal, pressed), 0) << "the two pictures must differ";

  EXPECT_EQ(kOkButton, button.Id());
  EXPECT_FALSE(button.Pressed());
  // A new button has to show its normal picture before any call to Release.
  EXPECT_EQ(0, CountDifferent(normal, button.Face()));
  button.Press();
  EXPECT_TRUE(button.Pressed());
  EXPECT_EQ(0, CountDifferent(pressed, button.Face()));
  button.Release();
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(0, CountDifferent(normal, button.Face()));
}

TEST(ImageButton, AMissingPictureLeavesAnEmptyButtonThatContainsNothing) {
  ImageButton button(Program(), 60000, 60001);
  EXPECT_EQ(0u, button.Width());
  EXPECT_EQ(0u, button.Height());
  EXPECT_FALSE(button.Contains(0, 0));
  // (1, 1) is past the strict left and top limits, so only the zero size can keep it out.
  EXPECT_FALSE(button.Contains(1, 1));
  button.Press();  // harmless on empty surfaces
  EXPECT_TRUE(button.Pressed());
}

TEST(KeyedSurface, BlankAndLoadedSurfacesAreKeyedOnMagenta) {
  CGapiSurface blank;
  ASSERT_EQ(GD_OK, MakeKeyedBlank(blank, 4, 3));
  EXPECT_EQ(4u, blank.GetWidth());
  EXPECT_EQ(3u, blank.GetHeight());

  // A keyed copy of a magenta source leaves the target as it was.
  CGapiSurface target;
  ASSERT_EQ(GD_OK, target.CreateSurface(GDSURFACE_SYSTEMMEMORY, 4, 3));
  // Filling with the key colour itself makes every source pixel transparent.
  blank.FillRect(nullptr, kMagentaKey, 0, nullptr);
  target.BltFast(0, 0, &blank, nullptr, GDBLTFAST_KEYSRC, nullptr);
  // 0 is what the new target held; a copy that ignored the key would have left magenta here.
  EXPECT_EQ(0u, screens_test::PixelAt(target, 1, 1));

  CGapiSurface missing;
  // The status of the failed creation has to come through, even though the key is set after it.
  // One zero side is enough to make a blank surface fail.
  EXPECT_EQ(GDERR_BITMAPNOTFOUND, LoadKeyedImage(missing, Program(), 60000, kBinType));
  EXPECT_EQ(GDERR_INVALIDPARAMS, MakeKeyedBlank(missing, 0, 5));
}

}  // namespace
