#include "widgets.h"

#include <stdexcept>
#include <string>

#include "glyphs.h"
#include "palette.h"

namespace {

using namespace palette;

// Rims two pixels wide of one colour each: light on the upper and left sides, dark on the lower
// and right ones, around a plain blue body. The middle column is stretched to the panel's
// height, so its top and bottom rims are a single row: stretched to the panels' heights of 150,
// 200 and 320 they come out 1 to 3 rows high, never more than a row off the corners' rims.
const Rgba kLightRim = Mix(kBlueHighlight, kBlueLight, 0.35);
const Rgba kDarkRim = kBlueShadow;

// One frame piece as a window onto a virtual panel of size (panel_w, panel_h); the piece shows
// the part at (ox, oy). `rows` is the rim's height on the top and bottom edges.
Canvas FramePart(int w, int h, int ox, int oy, int panel_w, int panel_h, int rows = 2) {
  Canvas piece(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int px = ox + x, py = oy + y;
      const int to_left = px, to_top = py, to_right = panel_w - 1 - px,
                to_bottom = panel_h - 1 - py;
      // Rounded outer corners: transparent beyond the arc.
      const int cx = to_left < 3 ? 3 - to_left : (to_right < 3 ? 3 - to_right : 0);
      const int cy = to_top < 3 ? 3 - to_top : (to_bottom < 3 ? 3 - to_bottom : 0);
      if (cx > 0 && cy > 0 && cx * cx + cy * cy > 9 - 1) continue;
      Rgba c = kBlue;
      if (to_right < 2 || to_bottom < rows)
        c = kDarkRim;
      else if (to_left < 2 || to_top < rows)
        c = kLightRim;
      piece.Set(x, y, c);
    }
  return piece;
}

void Bevel(Canvas& c, bool pressed) {
  const int w = c.width(), h = c.height();
  const Rgba top_left[2] = {pressed ? kBlueShadow : kBlueHighlight,
                            pressed ? kBlueDark : kBlueLight};
  const Rgba bottom_right[2] = {pressed ? kBlueHighlight : kBlueShadow,
                                pressed ? kBlueLight : kBlueDark};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A gentle vertical sheen on the face; pressed buttons are a shade darker.
      const double t = static_cast<double>(y) / (h - 1);
      Rgba face = Mix(Shade(kBlue, 1.12), Shade(kBlue, 0.88), t);
      if (pressed) face = Shade(face, 0.88);
      c.Set(x, y, face);
    }
  for (int ring = 0; ring < 2; ++ring) {
    for (int x = ring; x < w - ring; ++x) {
      c.Set(x, ring, top_left[ring]);
      c.Set(x, h - 1 - ring, bottom_right[ring]);
    }
    for (int y = ring; y < h - ring; ++y) {
      c.Set(ring, y, top_left[ring]);
      c.Set(w - 1 - ring, y, bottom_right[ring]);
    }
  }
  // Outer corner pixels where the two rims meet take the mean, as a real bevel would.
  c.Set(w - 1, 0, Mix(top_left[0], bottom_right[0], 0.5));
  c.Set(0, h - 1, Mix(top_left[0], bottom_right[0], 0.5));
}

}  // namespace

Canvas MakeFramePiece(int id) {
  // A 100-pixel-high virtual panel 40 wide, cut as the widget code assembles it.
  constexpr int kW = 40, kH = 100;
  switch (id) {
    case 110:
      return FramePart(7, 8, 0, 0, kW, kH);  // top-left corner
    case 109:
      return FramePart(7, 86, 0, 8, kW, kH);  // left edge
    case 108:
      return FramePart(7, 6, 0, kH - 6, kW, kH);  // bottom-left corner
    case 106:
      return FramePart(25, kH, 7, 0, kW, kH, 1);  // middle column
    case 113:
      return FramePart(8, 6, kW - 8, 0, kW, kH);  // top-right corner
    case 112:
      return FramePart(8, 87, kW - 8, 6, kW, kH);  // right edge
    case 111:
      return FramePart(8, 7, kW - 8, kH - 7, kW, kH);  // bottom-right corner
  }
  throw std::invalid_argument("no frame piece " + std::to_string(id));
}

Canvas MakeButton(std::string_view caption, int width, int height, bool pressed) {
  Canvas button(width, height);
  Bevel(button, pressed);
  const TextStyle style{.bold = true, .italic = true};
  const int sink = pressed ? 1 : 0;
  const int x = (width - TextWidth(caption, style)) / 2 + sink;
  const int y = (height - kGlyphAscent) / 2 + sink;
  DrawText(button, x + 1, y + 1, caption, style, kBlueShadow);
  DrawText(button, x, y, caption, style, kWhite);
  return button;
}
