// Builds a level set from text maps, in the order given, and refuses one the game would refuse.
// Usage: vornik_gen_levels <out.bin> <map.txt>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level_text.h"
#include "rules/level_file.h"

namespace {

// Written beside the target and renamed over it, so a failure never leaves half a set.
void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::filesystem::remove(temporary);
      throw LevelTextError("cannot write " + path);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw LevelTextError("cannot write " + path + ": " + error.message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <out.bin> <map.txt>...\n", argv[0]);
    return 2;
  }
  try {
    std::vector<LevelMap> maps;
    for (int i = 2; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      if (!in) throw LevelTextError(std::string("cannot open ") + argv[i]);
      std::ostringstream text;
      text << in.rdbuf();
      maps.push_back(ParseLevelText(text.str(), argv[i]));
    }
    const auto set = BuildLevelSet(maps);
    const std::string problem = LevelSetProblem(set);
    if (!problem.empty()) {
      // Levels count from 1 in the order of the map files.
      const std::size_t level = problem.starts_with("level ") ? std::stoul(problem.substr(6)) : 0;
      const std::string source = level >= 1 && level + 1 < static_cast<std::size_t>(argc)
                                     ? std::string(argv[level + 1]) + ": "
                                     : "";
      throw LevelTextError(source + "the game would refuse this set: " + problem);
    }
    WriteWhole(argv[1], set);
  } catch (const LevelTextError& e) {
    std::fprintf(stderr, "vornik_gen_levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
