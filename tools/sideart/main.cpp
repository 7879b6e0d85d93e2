// Writes the setup wizard's side picture as a JPEG at a fixed quality.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <string>
#include <vector>

#include "side_art.h"
#include "tool_command_line.h"

namespace {

// Draws the whole picture in memory, then feeds it to libjpeg one row at a time and writes the
// result to the only operand. WriteJpeg answers false when the file cannot be opened or closed,
// which main turns into a message and exit status 1.
constexpr int kQuality = 90;

constexpr const char* kUsage =
    "Usage: vornik_gen_sideart OUTPUT.jpg\n"
    "Draws the setup wizard's side picture and writes it as a JPEG to OUTPUT.jpg.\n"
    "\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "  --             every later argument is a file name\n"
    "\n"
    "Exit status: 0 written, 1 the file could not be written, 2 wrong options or arguments.\n";

bool WriteJpeg(const Canvas& canvas, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // Must be set before jpeg_create_compress, which already reports its errors through it.
  info.err = jpeg_std_error(&errors);  // a library error ends the tool with its message
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(canvas.width());
  info.image_height = static_cast<JDIMENSION>(canvas.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality follows, as
  // the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One buffer serves every row, three bytes a pixel without alpha: pixel 10 fills bytes 30 to 32.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(canvas.width()) * 3);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba c = canvas.At(x, y);
      row[static_cast<std::size_t>(x) * 3] = c.r;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Writes out the remaining compressed data, so the file has to stay open until after it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing flushes the last buffered bytes, so a failure here counts as a failed write.
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> output;
  if (const int status =
          HandleToolCommandLine(argc, argv, "vornik_gen_sideart", kUsage, 1, 1, output);
      status >= 0)
    return status;
  if (!WriteJpeg(MakeSideArt(), output[0].c_str())) {
    std::fprintf(stderr, "vornik_gen_sideart: cannot write %s\n", output[0].c_str());
    return 1;
  }
  return 0;
}
