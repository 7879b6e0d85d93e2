#include "tiles.h"

#include <cmath>

#include "palette.h"
#include "pixel_map.h"

namespace {

using namespace palette;

// Across a border run, lit from the upper left: index 0 is the run's left or top side.
const Rgba kRunProfile[kTile] = {kStoneHighlight, kStoneLight, kStoneLight, kStone,
                                 kStone,          kStone,      kStone,      kStoneDark,
                                 kStoneDark,      kStoneShadow};

// A straight run: `across` goes 0..9 over the run's width. The seam at the end of every tile
// splits the run into blocks.
Rgba BorderRunColour(int across, int along) {
  if (along == kTile - 1 && across > 0 && across < kTile - 1) return kStoneDark;
  if (along == 0 && across > 0 && across < kTile - 1)
    return Mix(kRunProfile[across], kStoneHighlight, 0.5);
  return kRunProfile[across];
}

Canvas BorderRun(bool vertical) {
  Canvas tile(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x)
      tile.Set(x, y, vertical ? BorderRunColour(x, y) : BorderRunColour(y, x));
  return tile;
}

// A corner where a horizontal and a vertical run meet in a mitre, like a picture frame: each
// half of the cell continues the run that enters it, so the light and shadow sides turn the
// corner with the border.
Canvas MitredCorner(bool right, bool bottom) {
  Canvas tile(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // Which side of the diagonal through the outer corner the pixel lies on.
      const int ox = right ? kTile - 1 - x : x, oy = bottom ? kTile - 1 - y : y;
      const bool horizontal = ox > oy || (ox == oy && !bottom);
      tile.Set(x, y, horizontal ? kRunProfile[y] : kRunProfile[x]);
    }
  return tile;
}

Canvas Bricks() {
  return FromPixelMap(
      {
          "LLLLLLLLLm",
          "bbbbbbbbbm",
          "bbbbbbbbbm",
          "ddddddddmm",
          "mmmmmmmmmm",
          "LLLLmLLLLL",
          "bbbbmbbbbb",
          "bbbbmbbbbb",
          "ddddmddddd",
          "mmmmmmmmmm",
      },
      {{'L', kBrickLight}, {'b', kBrick}, {'d', kBrickDark}, {'m', kMortar}});
}

Canvas RingBlock() {
  Canvas tile(kTile, kTile, kYellow);
  for (int i = 0; i < kTile; ++i) {
    tile.Set(i, 0, kYellowLight);
    tile.Set(0, i, kYellowLight);
    tile.Set(i, kTile - 1, kYellowDark);
    tile.Set(kTile - 1, i, kYellowDark);
  }
  // The hole is lit the other way round: its upper-left rim lies in shadow.
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const double dx = x + 0.5 - 5, dy = y + 0.5 - 5, r = std::sqrt(dx * dx + dy * dy);
      if (r < 2.6)
        tile.Set(x, y, kClear);
      else if (r < 3.6)
        tile.Set(x, y, dx + dy < 0 ? kYellowDark : kYellowLight);
    }
  return tile;
}

Canvas PlainBlock(Rgba colour) {
  Canvas tile(kTile, kTile, colour);
  for (int i = 0; i < kTile; ++i) {
    tile.Set(i, 0, Shade(colour, 1.25));
    tile.Set(0, i, Shade(colour, 1.25));
    tile.Set(i, kTile - 1, Shade(colour, 0.7));
    tile.Set(kTile - 1, i, Shade(colour, 0.7));
  }
  return tile;
}

}  // namespace

Canvas MakeTileStrip() {
  const Canvas tiles[] = {BorderRun(true),
                          BorderRun(false),
                          MitredCorner(false, false),
                          MitredCorner(true, false),
                          MitredCorner(true, true),
                          MitredCorner(false, true),
                          Bricks(),
                          RingBlock(),
                          PlainBlock(kPlainBlue),
                          PlainBlock(kPlainGreen),
                          PlainBlock(kPlainRed),
                          PlainBlock(kPlainYellowGreen)};
  Canvas strip(kTile * 12, kTile);
  for (int k = 0; k < 12; ++k) strip.Paste(tiles[k], k * kTile, 0);
  return strip;
}

Canvas MakeApple() {
  return FromPixelMap(
      {
          "....b.gG..",
          ".....bgg..",
          ".rrr.brr..",
          "rhhrrrrrrd",
          "rhrrrrrrrd",
          "rrrrrrrrrd",
          "rrrrrrrrdd",
          ".rrrrrrdd.",
          ".drrrrddd.",
          "..dd..dd..",
      },
      {{'r', kRed},
       {'h', kRedLight},
       {'d', kRedDark},
       {'b', kStem},
       {'g', kLeaf},
       {'G', kLeafLight}});
}
