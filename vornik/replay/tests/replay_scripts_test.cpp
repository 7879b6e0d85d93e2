// Runs the replay runner on the scripts in scripts/ and checks what each script expects. Besides
// commands, a script holds expectations as comments, which the runner skips:
//   # expect TEXT         the last JSON line printed so far contains TEXT
//   # expect-not TEXT     ... does not contain TEXT
//   # expect-shot FILE    the last `shot` matches the reviewed picture golden/FILE
//   # expect-exit N       the runner's exit status (0 when not said)
//   # expect-stderr TEXT  its standard error contains TEXT (else it must be empty)
//   # expect-settings yes|no   whether the game's settings values were written
// A script may also start with `# levels FILE` (relative to scripts/) for --levels.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kit/pixel_format.h"
#include "platform/os/files/png_image.h"
#include "screens/testing/golden_image.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(VORNIK_REPLAY_SOURCE_DIR) / "tests" / "scripts";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& line, const std::string& prefix, std::string& rest) {
  if (line.rfind(prefix, 0) != 0) return false;
  rest = line.substr(prefix.size());
  return true;
}

// A shot decoded back into a surface, so the golden check sees what the runner wrote.
bool LoadShot(const fs::path& path, CGapiSurface& surface) {
  const std::string bytes = ReadText(path);
  RgbaImage image;
  if (!DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image))
    return false;
  surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      surface.Pixels()[y * surface.Pitch() + x] = ToRgb565(p[0], p[1], p[2]);
    }
  return true;
}

class ReplayScript : public ::testing::TestWithParam<std::string> {
 protected:
  // Per process too: ctest runs scripts side by side.
  fs::path work_ =
      fs::path(::testing::TempDir()) / ("replay_" + GetParam() + "." + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
};

TEST_P(ReplayScript, MeetsItsExpectations) {
  const fs::path script = kScripts / (GetParam() + ".txt");
  const std::vector<std::string> lines = Lines(ReadText(script));
  std::string levels, rest;
  if (!lines.empty() && StartsWith(lines[0], "# levels ", rest))
    levels = (kScripts / rest).string();

  // Shots are written into the work folder: the script names them relative to it.
  const fs::path out = work_ / "stdout", err = work_ / "stderr";
  const std::string command = "cd '" + work_.string() + "' && VORNIK_DEVICE_DIR='" +
                              (work_ / "device").string() + "' '" VORNIK_REPLAY_BINARY "' " +
                              (levels.empty() ? "" : "--levels '" + levels + "' ") + "'" +
                              script.string() + "' >stdout 2>stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  const std::vector<std::string> output = Lines(ReadText(out));
  const std::string errors = ReadText(err);

  int expectedExit = 0;
  bool stderrExpected = false;
  std::size_t printed = 0;  // JSON lines the commands so far have printed
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = GetParam() + ".txt:" + std::to_string(i + 1);
    const std::string last = printed > 0 && printed <= output.size() ? output[printed - 1] : "";
    if (line == "state" || line.rfind("autoplay ", 0) == 0) {
      ++printed;
    } else if (StartsWith(line, "# expect ", rest)) {
      EXPECT_NE(last.find(rest), std::string::npos) << where << ": no " << rest << "\nin " << last;
    } else if (StartsWith(line, "# expect-not ", rest)) {
      EXPECT_EQ(last.find(rest), std::string::npos) << where << ": " << rest << "\nin " << last;
    } else if (StartsWith(line, "# expect-shot ", rest)) {
      std::string shot;
      for (std::size_t j = i; j-- > 0 && shot.empty();) StartsWith(lines[j], "shot ", shot);
      CGapiSurface surface;
      ASSERT_TRUE(LoadShot(work_ / shot, surface)) << where << ": no picture " << shot;
      EXPECT_TRUE(golden::MatchesReference(surface, "replay/tests/golden/" + rest)) << where;
    } else if (StartsWith(line, "# expect-exit ", rest)) {
      expectedExit = std::stoi(rest);
    } else if (StartsWith(line, "# expect-stderr ", rest)) {
      stderrExpected = true;
      EXPECT_NE(errors.find(rest), std::string::npos) << where << ": stderr was\n" << errors;
    } else if (StartsWith(line, "# expect-settings ", rest)) {
      // Opening the registry may create its key; the values come only with a save.
      const std::string registry = ReadText(work_ / "device" / "registry.reg");
      EXPECT_EQ(registry.find("\n\"") != std::string::npos, rest == "yes") << where << registry;
    }
  }
  EXPECT_EQ(WEXITSTATUS(status), expectedExit) << errors;
  if (!stderrExpected) {
    EXPECT_EQ(errors, "");
  }
  EXPECT_EQ(output.size(), printed) << "lines printed";
}

std::vector<std::string> ScriptsNamed(bool golden) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kScripts)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    if ((name.rfind("golden_", 0) == 0) == golden) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Name(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayScript, ::testing::ValuesIn(ScriptsNamed(false)), Name);
INSTANTIATE_TEST_SUITE_P(Golden, ReplayScript, ::testing::ValuesIn(ScriptsNamed(true)), Name);

}  // namespace
