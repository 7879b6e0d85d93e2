// Builds the level set from text maps, in the order given.
// Usage: vornik_gen_levels <out.bin> <map.txt>...
#include <cstdio>
#include <fstream>
#include <sstream>

#include "level_text.h"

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
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size()));
    if (!out.flush()) throw LevelTextError(std::string("cannot write ") + argv[1]);
  } catch (const LevelTextError& e) {
    std::fprintf(stderr, "vornik_gen_levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
