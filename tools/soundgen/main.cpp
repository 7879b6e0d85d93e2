// Writes the three sound effects. Usage: vornik_gen_sounds <sounds dir>
#include <cstdio>
#include <exception>
#include <string>

#include "synth.h"
#include "wav.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <sounds dir>\n", argv[0]);
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto write = [&](const char* name, const Sound& sound) {
      WriteFile(dir + "/" + name, EncodeWav8(sound.samples, sound.rate));
    };
    write("life-lost.wav", LifeLostSound());
    write("apple-eaten.wav", AppleEatenSound());
    write("level-complete.wav", LevelCompleteSound());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornik_gen_sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
