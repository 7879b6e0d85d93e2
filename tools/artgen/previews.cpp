/*
 * Composes finished sprites into larger pictures: a labelled sheet of the whole catalogue, sample
 * snakes, mock game screens under panels, and a row of theme backgrounds. The compositions look
 * sprites up by type and id, so a missing one ends the call with an exception. Snakes are given as
 * a start cell and a string of moves, from which the piece for each cell is worked out. Screens
 * are drawn at the device's size of 240x320 and enlarged by whole factors only at the end.
 */
#include "previews.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "glyphs.h"
#include "palette.h"

namespace {

// Linear search that returns the first match. The reference points into images and is good only as
// long as that vector is left alone.
const Canvas& Image(const std::vector<ImageResource>& images, const std::string& type, int id) {
  for (const ImageResource& r : images)
    if (r.type == type && r.id == id) return r.image;
  throw std::invalid_argument("no image " + type + " " + std::to_string(id));
}

void Checkerboard(Canvas& c, int x, int y, int w, int h) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      c.Set(x + xx, y + yy, ((xx / 6 + yy / 6) % 2) ? Hex(0xc8c8c8) : Hex(0x989898));
}

// Sprite of one snake cell from where its neighbours lie (dx, dy steps; 0,0 for none).
int SnakePiece(int to_head_dx, int to_head_dy, int to_tail_dx, int to_tail_dy, bool head,
               bool tail) {
  // The horizontal step is tested first, and 0,0 falls through to 'B'. A snake of a single cell
  // therefore comes out as head 122, facing down.
  auto side = [](int dx, int dy) { return dx < 0 ? 'L' : dx > 0 ? 'R' : dy < 0 ? 'T' : 'B'; };
  if (head) {
    // The head faces away from its body: with the body to the left, dx is -1, negated to 1, which
    // gives 'R' and sprite 124.
    const char away = side(-to_tail_dx, -to_tail_dy);  // the way it moves
    return away == 'B' ? 122 : away == 'L' ? 123 : away == 'R' ? 124 : 125;
  }
  if (tail) {
    const char on = side(to_head_dx, to_head_dy);
    return on == 'B' ? 126 : on == 'L' ? 127 : on == 'R' ? 128 : 129;
  }
  // Sorting makes the direction of travel irrelevant: a bend entered from the left and left at the
  // top gives "LT" just like its reverse. Paths must not double back, since a pair such as "LL"
  // would fall through to 121.
  std::string pair{side(to_head_dx, to_head_dy), side(to_tail_dx, to_tail_dy)};
  std::sort(pair.begin(), pair.end());
  if (pair == "LT") return 116;
  if (pair == "RT") return 117;
  if (pair == "LR") return 118;
  if (pair == "BL") return 119;
  if (pair == "BT") return 120;
  return 121;  // "BR"
}

// Draws a snake whose tail is at (x, y) and which then makes the moves in `path` (U R D L).
void DrawSnake(Canvas& c, const std::vector<ImageResource>& images, int x, int y,
               const std::string& path) {
  std::vector<std::pair<int, int>> cells{{x, y}};
  for (char m : path) {
    x += m == 'R' ? 1 : m == 'L' ? -1 : 0;
    y += m == 'D' ? 1 : m == 'U' ? -1 : 0;
    cells.emplace_back(x, y);
  }
  // Cell 0 is the tail and the last cell the head. For the path "RD", the middle cell has its next
  // cell below and its previous one to the left, so the pair is "BL" and the piece 119.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool tail = i == 0, head = i + 1 == cells.size();
    const int hdx = head ? 0 : cells[i + 1].first - cells[i].first;
    const int hdy = head ? 0 : cells[i + 1].second - cells[i].second;
    const int tdx = tail ? 0 : cells[i - 1].first - cells[i].first;
    const int tdy = tail ? 0 : cells[i - 1].second - cells[i].second;
    const int id = SnakePiece(hdx, hdy, tdx, tdy, head, tail);
    c.Paste(Image(images, "SNAKE", id), cells[i].first * 10, cells[i].second * 10);
  }
}

// The widget code's frame assembly: corners as they are, edges and middle stretched.
Canvas BuildPanel(const std::vector<ImageResource>& images, int w, int h) {
  const Canvas& tl = Image(images, "BIN", 110);
  const Canvas& le = Image(images, "BIN", 109);
  const Canvas& bl = Image(images, "BIN", 108);
  const Canvas& mid = Image(images, "BIN", 106);
  const Canvas& tr = Image(images, "BIN", 113);
  const Canvas& re = Image(images, "BIN", 112);
  const Canvas& br = Image(images, "BIN", 111);
  Canvas panel(w, h);
  panel.Paste(tl, 0, 0);
  panel.PasteStretched(le, 0, tl.height(), le.width(), h - tl.height() - bl.height());
  panel.PasteStretched(bl, 0, h - bl.height(), bl.width(), bl.height());
  // The middle piece spans the panel's full height and no separate top or bottom edge is drawn, so
  // it has to carry both itself. The panel must be wider than its two corners together.
  panel.PasteStretched(mid, tl.width(), 0, w - tl.width() - tr.width(), h);
  panel.PasteStretched(tr, w - tr.width(), 0, tr.width(), tr.height());
  // The right column takes its width from the top corner for all three pieces, which keeps them in
  // line.
  panel.PasteStretched(re, w - tr.width(), tr.height(), tr.width(), h - tr.height() - br.height());
  panel.PasteStretched(br, w - tr.width(), h - br.height(), tr.width(), br.height());
  return panel;
}

// A game screen: map 3's walls, a snake, an apple and the HUD pictures on black.
Canvas GameScreen(const std::vector<ImageResource>& images) {
  Canvas screen(240, 320, Hex(0x000000));
  const Canvas& tiles = Image(images, "BIN", 104);
  // Tiles are numbered from 1 in the strip: tile 8 is cut from x 70 to 79. Positions are in cells
  // of 10 pixels.
  auto tile = [&](int k, int col, int row) {
    Canvas t(10, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) t.Set(x, y, tiles.At((k - 1) * 10 + x, y));
    screen.Paste(t, col * 10, row * 10);
  };
  // The runs cover cells 1 to 22, leaving 0 and 23 for the corners of the 24x24 field.
  for (int i = 1; i < 23; ++i) {
    tile(1, 0, i), tile(1, 23, i), tile(2, i, 0), tile(2, i, 23);
  }
  tile(3, 0, 0), tile(4, 23, 0), tile(5, 23, 23), tile(6, 0, 23);
  for (int x = 5; x <= 18; ++x) tile(8, x, 11);
  for (int y = 5; y <= 17; ++y) tile(8, 12, y);
  DrawSnake(screen, images, 3, 20, "RRRRRUUURRRRDDRRRUUUUUU");
  screen.Paste(Image(images, "BIN", 140), 60, 60);
  screen.Paste(Image(images, "BUTTONS", 149), 95, 260);
  screen.Paste(Image(images, "BUTTONS", 150), 180, 260);
  screen.Paste(Image(images, "BUTTONS", 158), 210, 295);
  // The field ends at y 240, so the bar starts directly beneath it.
  screen.FillRect(0, 240, 150, 10, Hex(0xff0000));
  return screen;
}

// Puts a panel with its buttons over the screen at the panel widget's opacity of 200/255.
void OverlayPanel(Canvas& screen, const std::vector<ImageResource>& images, int w, int h,
                  const std::vector<std::pair<int, std::pair<int, int>>>& buttons) {
  // Buttons go onto the panel first, in panel coordinates, so that they are blended at the same
  // opacity as the panel.
  Canvas panel = BuildPanel(images, w, h);
  for (const auto& [id, at] : buttons)
    panel.Paste(Image(images, "BUTTONS", id), at.first, at.second);
  // Centres the panel on the 240x320 screen: 180x150 starts at (30, 85).
  const int x0 = 120 - w / 2, y0 = 160 - h / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba p = panel.At(x, y);
      // Fully transparent pixels have to be skipped before alpha is overwritten, or they would
      // show up at opacity 200.
      if (!p.a) continue;
      p.a = 200;
      screen.Blend(x0 + x, y0 + y, p);
    }
}

}  // namespace

Canvas MakeContactSheet(const std::vector<ImageResource>& images) {
  constexpr int kScale = 3, kWidth = 1500, kGap = 16, kLabel = 22;
  const TextStyle label_style{.bold = true, .scale = 2};
  // Shelf packing in catalogue order: fill a row, then start the next below the tallest.
  struct Placed {
    const ImageResource* r;
    int x, y;
  };
  // Positions are settled in a first pass because the sheet's height is known only when the last
  // row has been laid out.
  std::vector<Placed> placed;
  int x = kGap, y = kGap, row_h = 0;
  for (const ImageResource& r : images) {
    const std::string label = r.type + " " + std::to_string(r.id);
    // A cell is as wide as the larger of picture and label, so long labels over 30-pixel sprites
    // do not run into each other.
    const int w = std::max(r.image.width() * kScale, TextWidth(label, label_style));
    const int h = r.image.height() * kScale + kLabel;
    if (x + w > kWidth - kGap) {
      x = kGap;
      y += row_h + kGap;
      row_h = 0;
    }
    placed.push_back({&r, x, y});
    x += w + kGap;
    row_h = std::max(row_h, h);
  }
  // Only a line break adds row_h to y, so the height of the last row is added here.
  Canvas sheet(kWidth, y + row_h + kGap, Hex(0x20242c));
  for (const Placed& p : placed) {
    const Canvas& img = p.r->image;
    DrawText(sheet, p.x, p.y, p.r->type + " " + std::to_string(p.r->id), label_style,
             palette::kWhite);
    // The checkerboard lies under the picture to make its transparent parts visible.
    Checkerboard(sheet, p.x, p.y + kLabel, img.width() * kScale, img.height() * kScale);
    sheet.PasteScaled(img, p.x, p.y + kLabel, kScale);
  }
  return sheet;
}

Canvas MakeSnakeComposition(const std::vector<ImageResource>& images) {
  // A field of 16 by 12 cells. The first snake alone makes all four bends, and the heads of the
  // five face all four ways.
  Canvas field(160, 120, Hex(0x000000));
  DrawSnake(field, images, 1, 1, "RRRRDDDLLDDRRRRRUUUU");
  DrawSnake(field, images, 10, 1, "RRRRDDDDDLLL");
  DrawSnake(field, images, 11, 3, "RDD");
  DrawSnake(field, images, 1, 8, "DDRRRRRR");
  DrawSnake(field, images, 15, 10, "LLLLL");
  Canvas out(field.width() * 3, field.height() * 3);
  out.PasteScaled(field, 0, 0, 3);
  return out;
}

Canvas MakePanelComposition(const std::vector<ImageResource>& images) {
  // Each panel gets a freshly drawn screen, since OverlayPanel blends straight into the one it is
  // given.
  Canvas message = GameScreen(images);
  OverlayPanel(message, images, 180, 150, {{114, {60, 100}}});
  Canvas choice = GameScreen(images);
  OverlayPanel(choice, images, 200, 200,
               {{169, {40, 16}}, {171, {40, 62}}, {174, {40, 108}}, {167, {40, 154}}});
  Canvas menu = GameScreen(images);
  OverlayPanel(
      menu, images, 240, 320,
      {{132, {60, 40}}, {130, {60, 90}}, {136, {60, 140}}, {142, {60, 190}}, {134, {60, 240}}});
  constexpr int kScale = 2, kGap = 12;
  // Three screens of 480 pixels and four gaps of 12 make 1488 across; the screens start at x 12,
  // 504 and 996.
  Canvas out(3 * 240 * kScale + 4 * kGap, 320 * kScale + 2 * kGap, Hex(0x20242c));
  int x = kGap;
  for (const Canvas* screen : {&message, &choice, &menu}) {
    out.PasteScaled(*screen, x, kGap, kScale);
    x += 240 * kScale + kGap;
  }
  return out;
}

Canvas MakeThemeSheet(const std::vector<ThemeArt>& themes) {
  constexpr int kGap = 12, kLabel = 14;
  const TextStyle style{.bold = true};
  // Each theme takes 252 pixels and one more gap closes the row, so five themes give a sheet of
  // 1272x358.
  Canvas sheet(static_cast<int>(themes.size()) * (240 + kGap) + kGap, 320 + kLabel + 2 * kGap,
               Hex(0x20242c));
  int x = kGap;
  for (const ThemeArt& theme : themes) {
    DrawText(sheet, x, kGap, "THEMES " + std::to_string(theme.id), style, palette::kWhite);
    sheet.Paste(theme.background, x, kGap + kLabel);
    x += 240 + kGap;
  }
  return sheet;
}
