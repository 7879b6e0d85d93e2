// Writes every image of the game, the icon variants, the theme staging folders and the preview
// pictures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "png_io.h"
#include "previews.h"
#include "themes.h"
#include "tool_command_line.h"

namespace fs = std::filesystem;

namespace {

// The folder order given here must match the indexes main uses: resources 0, docs 1, staging 2.
constexpr const char* kUsage =
    "Usage: vornik_gen_art RESOURCES DOCS STAGING\n"
    "Draws every image of the game and its icon sizes into the folder RESOURCES, the\n"
    "preview sheets into DOCS and each theme reward's files into a folder of STAGING.\n"
    "\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "  --             every later argument is a folder name\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be written, 2 wrong options or arguments.\n";

void WriteImage(const fs::path& resources, const ImageResource& r) {
  const fs::path path = resources / r.file;
  // `r.file` carries a subfolder such as "buttons/", which has to exist before the image is
  // written.
  fs::create_directories(path.parent_path());
  // The ground decides how transparency is stored: as one of two key colours, or as real alpha. A
  // new Ground value needs a case here, otherwise no file is written for it.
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
  // Binary mode keeps line ends exactly as they are in the text on every platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Small texts sit in the buffer until the flush, so a write error may only show here. A failed
  // open is caught by the same test.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> folders;
  // A negative status means carry on; any other value ends the program at once with that exit
  // code.
  if (const int status = HandleToolCommandLine(argc, argv, "vornik_gen_art", kUsage, 3, 3, folders);
      status >= 0)
    return status;
  try {
    const fs::path resources = folders[0], docs = folders[1], staging = folders[2];
    // Kept for the whole run because the contact sheet and the compositions are built from these
    // images. The icon variants are only written, so they do not appear there.
    const auto images = MakeImageCatalog();
    for (const ImageResource& r : images) WriteImage(resources, r);
    for (const ImageResource& r : MakeIconVariants()) WriteImage(resources, r);

    const auto themes = MakeThemes();
    for (const ThemeArt& theme : themes) {
      // The slug names the theme's folder, so two themes sharing one would overwrite each other's
      // files.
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
    // The first failure ends the run with status 1, and files written before it stay on disk.
    std::fprintf(stderr, "vornik_gen_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
