#pragma once
// Where a 240x320 picture sits inside a window or canvas: the largest whole scale that fits,
// centred. Both faces lay their picture out by it.

#include "platform/os/types.h"

struct DisplayLayout {
  int x = 0, y = 0, width = 0, height = 0;
  static DisplayLayout Fit(int windowWidth, int windowHeight);
  // Turns a point in window pixels into display pixels, in place. Floor division, so points
  // left of or above the picture stay outside the display. An empty layout leaves the point.
  void WindowToDisplay(LONG& x, LONG& y) const;
};
