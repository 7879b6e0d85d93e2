/*
 * Gathers the game's artwork into lists that pair each drawn canvas with its resource type, id,
 * file path and way of storing transparency. The main list draws the tile strip and the apple
 * first, because the title picture is composed from them, and then adds the frame, controls, snake
 * sprites and icon. A second list holds the same icon at other sizes.
 */
#include "catalog.h"

#include "hud_art.h"
#include "icon.h"
#include "snake.h"
#include "tiles.h"
#include "title.h"
#include "widgets.h"

namespace {

// One caption drawn twice: the resting button takes normal_id and the pressed one the id after it.
// Ids in the table must therefore leave a gap, as 167 and 169 do for 168.
struct ButtonPair {
  int normal_id;
  const char* caption;
  const char* slug;
  int width;
};

constexpr ButtonPair kButtons[] = {
    {114, "OK", "ok", 60},
    {130, "Load Game", "load-game", 120},
    {132, "New Game", "new-game", 120},
    {134, "Quit Game", "quit-game", 120},
    {136, "Save Game", "save-game", 120},
    {142, "Resume", "resume", 120},
    {167, "Are you crazy", "are-you-crazy", 120},
    {169, "Easy", "easy", 120},
    {171, "Normal", "normal", 120},
    {173, "Hard", "hard", 120},
};

struct FramePiece {
  int id;
  const char* slug;
};

// The id also tells MakeFramePiece which piece to draw, whereas the slug only names the file.
constexpr FramePiece kFramePieces[] = {
    {110, "top-left"},  {109, "left"},  {108, "bottom-left"},  {106, "middle"},
    {113, "top-right"}, {112, "right"}, {111, "bottom-right"},
};

}  // namespace

std::vector<ImageResource> MakeImageCatalog() {
  std::vector<ImageResource> all;
  const Canvas tiles = MakeTileStrip();
  const Canvas apple = MakeApple();
  all.push_back({"BIN", 104, "images/tiles.png", tiles, Ground::kMagenta});
  all.push_back({"BIN", 140, "images/apple.png", apple, Ground::kMagenta});
  all.push_back({"BIN", 144, "images/title.png", MakeTitlePicture(tiles, apple), Ground::kMagenta});
  for (const FramePiece& piece : kFramePieces)
    all.push_back({"BIN", piece.id, std::string("images/frame-") + piece.slug + ".png",
                   MakeFramePiece(piece.id), Ground::kNearMagenta});

  // Pad ids by the direction they light: up 149, right 148, down 146, left 147.
  const int pad_ids[] = {149, 148, 146, 147};
  // Runs parallel to pad_ids, in the order of MakePad's directions. For d = 1 the entry gets id
  // 148, the file pad-right.png and the right triangle lit, so the two arrays must be reordered
  // together.
  const char* pad_names[] = {"up", "right", "down", "left"};
  for (int d = 0; d < 4; ++d)
    all.push_back({"BUTTONS", pad_ids[d], std::string("buttons/pad-") + pad_names[d] + ".png",
                   MakePad(d), Ground::kMagenta});
  all.push_back({"BUTTONS", 150, "buttons/menu.png", MakeMenuButton(), Ground::kMagenta});
  all.push_back(
      {"BUTTONS", 157, "buttons/sound-off.png", MakeSoundIcon(false), Ground::kNearMagenta});
  all.push_back({"BUTTONS", 158, "buttons/sound-on.png", MakeSoundIcon(true), Ground::kMagenta});
  for (const ButtonPair& b : kButtons) {
    const std::string stem = std::string("buttons/") + b.slug;
    all.push_back({"BUTTONS", b.normal_id, stem + ".png", MakeButton(b.caption, b.width, 30, false),
                   Ground::kMagenta});
    all.push_back({"BUTTONS", b.normal_id + 1, stem + "-pressed.png",
                   MakeButton(b.caption, b.width, 30, true), Ground::kMagenta});
  }
  for (int id = kFirstSnakeSprite; id <= kLastSnakeSprite; ++id)
    all.push_back({"SNAKE", id, "snake/snake-" + std::to_string(id) + ".png", MakeSnakeSprite(id),
                   Ground::kMagenta});
  // MakeIcon averages several samples per pixel, which gives partly transparent edges that a key
  // colour could not hold.
  all.push_back({"ICON", 166, "icon/vornik-48.png", MakeIcon(48), Ground::kAlpha});
  return all;
}

std::vector<ImageResource> MakeIconVariants() {
  // The desktop's hicolor sizes besides the program's own 48, and the web page's 192 and 512 (its
  // manifest's), each drawn at its size.
  std::vector<ImageResource> variants;
  // These all share type and id with the 48-pixel icon, so only the file name tells them apart.
  for (const int size : {16, 24, 32, 64, 128, 192, 256, 512}) {
    variants.push_back({"ICON", 166, "icon/vornik-" + std::to_string(size) + ".png", MakeIcon(size),
                        Ground::kAlpha});
  }
  return variants;
}
