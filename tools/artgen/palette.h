#pragma once
// The one palette the artwork is drawn from, so every image belongs to the same game.

#include "canvas.h"

namespace palette {

inline const Rgba kInk = Hex(0x10131c);  // outlines and the darkest shadows
inline const Rgba kWhite = Hex(0xffffff);

// Panels and buttons.
inline const Rgba kBlueShadow = Hex(0x0e1a4a);
inline const Rgba kBlueDark = Hex(0x1d3488);
inline const Rgba kBlue = Hex(0x2c56c4);
inline const Rgba kBlueLight = Hex(0x5d8ef0);
inline const Rgba kBlueHighlight = Hex(0xb4cffc);

// The snake.
inline const Rgba kSnakeOutline = Hex(0x0f4a22);
inline const Rgba kSnakeDark = Hex(0x22803a);
inline const Rgba kSnake = Hex(0x3fae48);
inline const Rgba kSnakeLight = Hex(0x8fe070);
inline const Rgba kSnakeSpot = Hex(0xe6d84a);
inline const Rgba kTongue = Hex(0xe8344a);

// Apples and alarms.
inline const Rgba kRedDark = Hex(0x8a1420);
inline const Rgba kRed = Hex(0xd8283a);
inline const Rgba kRedLight = Hex(0xff8a84);
inline const Rgba kLeaf = Hex(0x3fae48);
inline const Rgba kLeafLight = Hex(0x8fe070);
inline const Rgba kStem = Hex(0x6b4423);

// Walls.
inline const Rgba kStoneHighlight = Hex(0xe4e7ee);
inline const Rgba kStoneLight = Hex(0xb8bdc8);
inline const Rgba kStone = Hex(0x8d939f);
inline const Rgba kStoneDark = Hex(0x5e6370);
inline const Rgba kStoneShadow = Hex(0x363a44);
inline const Rgba kBrick = Hex(0xb0382c);
inline const Rgba kBrickLight = Hex(0xd8604a);
inline const Rgba kBrickDark = Hex(0x7a2018);
inline const Rgba kMortar = Hex(0xc8b89a);
inline const Rgba kYellow = Hex(0xf2c230);
inline const Rgba kYellowLight = Hex(0xffe68a);
inline const Rgba kYellowDark = Hex(0xb08410);
inline const Rgba kPlainBlue = Hex(0x3068d8);
inline const Rgba kPlainGreen = Hex(0x30a048);
inline const Rgba kPlainRed = Hex(0xd03838);
inline const Rgba kPlainYellowGreen = Hex(0xa8d030);

// The steering pad's resting triangles.
inline const Rgba kSlate = Hex(0x4a5470);
inline const Rgba kSlateLight = Hex(0x7a86a8);
inline const Rgba kSlateDark = Hex(0x2a3044);

}  // namespace palette
