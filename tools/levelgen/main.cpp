// Builds a level set from text maps, in the order given, and refuses one the game would refuse.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level_text.h"
#include "rules/level_file.h"
#include "tool_command_line.h"

namespace {

// Parses every map file, packs the maps into one set, checks that set against the game's rules and
// only then writes it. The first operand is the output and the others are maps, whose order gives
// the level numbers. A LevelTextError from any of these steps ends in one handler, which prints it
// and exits with 1.
constexpr const char* kUsage =
    "Usage: vornik-levels OUT.bin MAP.txt...\n"
    "Builds a level set for 'vornik --levels' from text maps, one level a map in the\n"
    "order given. A map is 24 lines of 24 characters: '.' an empty cell, 1-9 and A-C\n"
    "the wall tiles. A set the game would refuse is not written.\n"
    "\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "  --             every later argument is a file name\n"
    "\n"
    "Exit status: 0 the set was written, 1 a map could not be read or the game would\n"
    "refuse the set (nothing was written), 2 wrong options or arguments.\n";

// Written beside the target and renamed over it, so a failure never leaves half a set.
void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename, which some platforms refuse while the
    // file is open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed. A failed open shows up here too, because the
    // stream stays in its failed state.
    if (!out.flush()) {
      std::filesystem::remove(temporary);
      throw LevelTextError("cannot write " + path);
    }
  }
  std::error_code error;
  // The overload with an error code does not throw, so a failure can be reported as the
  // LevelTextError that main catches.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw LevelTextError("cannot write " + path + ": " + error.message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  if (const int status =
          HandleToolCommandLine(argc, argv, "vornik-levels", kUsage, 2, SIZE_MAX, files);
      status >= 0)
    return status;
  try {
    std::vector<LevelMap> maps;
    // Index 0 is the output path.
    for (std::size_t i = 1; i < files.size(); ++i) {
      std::ifstream in(files[i], std::ios::binary);
      if (!in) throw LevelTextError("cannot open " + files[i]);
      std::ostringstream text;
      text << in.rdbuf();
      maps.push_back(ParseLevelText(text.str(), files[i]));
    }
    const auto set = BuildLevelSet(maps);
    const std::string problem = LevelSetProblem(set);
    if (!problem.empty()) {
      // Levels count from 1 in the order of the map files.
      const std::size_t level = problem.starts_with("level ") ? std::stoul(problem.substr(6)) : 0;
      // With the output at index 0, a level number is also its file's index: "level 2" names
      // files[2]. A problem without a level gives 0 and no file name.
      const std::string source =
          level >= 1 && level < files.size() ? files[level] + ": " : std::string();
      throw LevelTextError(source + "the game would refuse this set: " + problem);
    }
    WriteWhole(files[0], set);
  } catch (const LevelTextError& e) {
    std::fprintf(stderr, "vornik-levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
