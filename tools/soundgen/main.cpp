// Writes the three sound effects into a folder.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "synth.h"
#include "tool_command_line.h"
#include "wav.h"

namespace {

constexpr const char* kUsage =
    "Usage: vornik_gen_sounds FOLDER\n"
    "Writes the game's three sound effects into FOLDER (which must exist) as 8-bit\n"
    "PCM WAVE files: life-lost.wav, apple-eaten.wav and level-complete.wav.\n"
    "\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "  --             every later argument is a file name\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be written, 2 wrong options or arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> folder;
  // A status of zero or more ends the program with that exit code. Only a negative one goes on,
  // and from there folder[0] has to exist.
  if (const int status =
          HandleToolCommandLine(argc, argv, "vornik_gen_sounds", kUsage, 1, 1, folder);
      status >= 0)
    return status;
  try {
    const std::string dir = folder[0];
    // Each sound brings its own rate, which has to reach the header with its samples: the apple
    // sound runs at 22050 Hz, the other two at 11025.
    const auto write = [&](const char* name, const Sound& sound) {
      WriteFile(dir + "/" + name, EncodeWav8(sound.samples, sound.rate));
    };
    // Written one after another, so a failure at the second file leaves the first in the folder
    // and the third unwritten.
    write("life-lost.wav", LifeLostSound());
    write("apple-eaten.wav", AppleEatenSound());
    write("level-complete.wav", LevelCompleteSound());
  } catch (const std::exception& e) {
    // A sample out of range ends up here as well as a failed write.
    std::fprintf(stderr, "vornik_gen_sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
