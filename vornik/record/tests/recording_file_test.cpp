// Reading a recording to watch it: what the runner refuses is refused, with the line's number.

#include "record/recording_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("vornik-recording-file-" + std::to_string(::getpid()) + ".txt");
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  std::filesystem::path path_;
};

TEST_F(RecordingFileTest, ReadsTheCommandsOfARecording) {
  Write(
      "# vornik recording 1\nseed 7\nsetting high_score 120\ntick 0\nkeydown left\n"
      "down 10 20\ntick 33\nvideo\nstate\n# final {}\n");
  std::vector<Command> commands;
  std::string error;
  ASSERT_TRUE(ReadRecording(path_, commands, error)) << error;
  const std::vector<CommandKind> kinds = {
      CommandKind::Seed,       CommandKind::Setting, CommandKind::Tick, CommandKind::KeyDown,
      CommandKind::StylusDown, CommandKind::Tick,    CommandKind::Video};
  ASSERT_EQ(commands.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(commands[i].kind, kinds[i]) << i;
  EXPECT_EQ(commands[0].count, 7u);
  EXPECT_EQ(commands[1].slot, SettingSlot::HighScore);
  EXPECT_EQ(commands[1].value, 120);
  EXPECT_EQ(commands[5].count, 33u);
  EXPECT_EQ(commands[4].x, 10);
  EXPECT_EQ(commands[4].y, 20);
}

TEST_F(RecordingFileTest, RefusesWhatCannotBePlayed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"# vornik recording 1\ntick 10\ntick 9\n", "line 3: tick 9 goes back (the time is 10)"},
      {"# vornik recording 1\ntick 10\ntic", "line 3: the recording is cut off"},
      {"# vornik recording 1\ntick 10\ntick 12", "line 3: the recording is cut off"},
      {"tick 5\nfly away\n", "line 2: unknown command 'fly'"},
      {"tick 5\nframes 3\n", "line 2: only recorded play can be watched"},
      {"shot /tmp/x.png\n", "line 1: only recorded play can be watched"},
      {"setting colour 3\n", "line 1: unknown setting 'colour'"},
      {"seed 0\n", "line 1: seed takes a seed from 1"},
      {"# vornik recording 1\ntick 0\nshot /tmp/x.png\ntick 5\n",
       "line 3: a recording holds no 'shot'"},
      {"# vornik recording 1\nadvance 100\n", "line 2: a recording holds no 'advance'"},
      {"# vornik recording 1\ntick 4294967295\ntick 4294967296\n",
       "line 3: tick 4294967296 is later than any recording reaches"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    std::vector<Command> commands;
    std::string error;
    EXPECT_FALSE(ReadRecording(path_, commands, error)) << c.text;
    EXPECT_TRUE(error.starts_with(c.error)) << c.text << " gave: " << error;
  }
}

TEST_F(RecordingFileTest, AHandWrittenScriptMayEndWithoutANewline) {
  Write("tick 5\nkey up");
  std::vector<Command> commands;
  std::string error;
  ASSERT_TRUE(ReadRecording(path_, commands, error)) << error;
  EXPECT_EQ(commands.size(), 2u);
}

TEST_F(RecordingFileTest, TheHeaderSaysWhetherItWasMadeWithMenuKeys) {
  const struct {
    const char* text;
    bool menuKeys;
  } cases[] = {
      {"# vornik recording 1: play it\n# menu keys: on\nseed 7\ntick 0\n", true},
      {"# vornik recording 1: play it\nseed 7\ntick 0\n", false},
      // Only a header line says it: a comment later in the play is just a comment.
      {"# vornik recording 1: play it\nseed 7\n# menu keys: on\ntick 0\n", false},
      {"# menu keys: on\ntick 0\n", false},  // a script of one's own, not a recording
  };
  for (const auto& c : cases) {
    Write(c.text);
    std::vector<Command> commands;
    std::string error;
    bool menuKeys = !c.menuKeys;
    ASSERT_TRUE(ReadRecording(path_, commands, error, &menuKeys)) << error;
    EXPECT_EQ(menuKeys, c.menuKeys) << c.text;
  }
}

TEST_F(RecordingFileTest, AMissingFileIsRefused) {
  std::vector<Command> commands;
  std::string error;
  EXPECT_FALSE(ReadRecording(path_.string() + ".none", commands, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
