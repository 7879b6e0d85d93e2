// Writes every image of the game, the icon variants, the theme staging folders and the preview
// pictures. Usage: vornik_gen_art <resources dir> <docs dir> <theme staging dir>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "catalog.h"
#include "png_io.h"
#include "previews.h"
#include "themes.h"

namespace fs = std::filesystem;

namespace {

void WriteImage(const fs::path& resources, const ImageResource& r) {
  const fs::path path = resources / r.file;
  fs::create_directories(path.parent_path());
  switch (r.ground) {
    case Ground::kMagenta:
      WriteKeyedPng(path.string(), r.image, kMagentaKey);
      break;
    case Ground::kNearMagenta:
      WriteKeyedPng(path.string(), r.image, kNearMagentaKey);
      break;
    case Ground::kAlpha:
      WriteRgbaPng(path.string(), r.image);
      break;
  }
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <resources dir> <docs dir> <theme staging dir>\n", argv[0]);
    return 2;
  }
  try {
    const fs::path resources = argv[1], docs = argv[2], staging = argv[3];
    const auto images = MakeImageCatalog();
    for (const ImageResource& r : images) WriteImage(resources, r);
    for (const ImageResource& r : MakeIconVariants()) WriteImage(resources, r);

    const auto themes = MakeThemes();
    for (const ThemeArt& theme : themes) {
      const fs::path dir = staging / theme.slug;
      fs::create_directories(dir);
      WriteIndexedPng((dir / "background.png").string(), theme.background);
      WriteText(dir / "theme.ini", theme.settings);
    }

    fs::create_directories(docs);
    WriteRgbaPng((docs / "contact-sheet.png").string(), MakeContactSheet(images));
    WriteRgbaPng((docs / "snake-composition.png").string(), MakeSnakeComposition(images));
    WriteRgbaPng((docs / "panel-composition.png").string(), MakePanelComposition(images));
    WriteRgbaPng((docs / "theme-backgrounds.png").string(), MakeThemeSheet(themes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornik_gen_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
