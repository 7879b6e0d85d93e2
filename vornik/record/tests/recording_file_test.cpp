// Reading a recording to watch it: only a file whose first line is the recording header is one;
// what the runner refuses in a recording is refused, with the line's number.

#include "record/recording_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const std::string kHeader = std::string(kRecordingHeaderLine) + "\n";

// Every command the recording plays, in order.
std::vector<Command> Played(RecordedPlay& play) {
  std::vector<Command> commands;
  // Next both fills the command and says whether there was one, so the body sees only filled
  // commands.
  for (Command command; play.Next(command);) commands.push_back(command);
  return commands;
}

class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time off each other's file.
    path_ = std::filesystem::temp_directory_path() /
            ("vornik-recording-file-" + std::to_string(::getpid()) + ".txt");
  }
  // Removing a file that does not exist is no error here, which the missing-file test needs, as it
  // writes none.
  void TearDown() override { std::filesystem::remove(path_); }
  // The unnamed stream closes at the end of the statement, so the text is on disk before the read.
  // Opening it drops the previous case's text, and binary mode keeps CR LF as given.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  std::filesystem::path path_;
};

TEST_F(RecordingFileTest, ReadsTheCommandsOfARecording) {
  // Ten lines follow the header but seven commands are expected: the blank line, "state" and the
  // "# final" comment yield none.
  Write(kHeader +
        "seed 7\nsetting high_score 120\ntick 0\nkeydown left\n\n"
        "down 10 20\ntick 33\nvideo\nstate\n# final {}\n");
  RecordedPlay play;
  std::string error;
  ASSERT_TRUE(ReadRecording(path_, play, error)) << error;
  const std::vector<Command> commands = Played(play);
  const std::vector<CommandKind> kinds = {
      CommandKind::Seed,       CommandKind::Setting, CommandKind::Tick, CommandKind::KeyDown,
      CommandKind::StylusDown, CommandKind::Tick,    CommandKind::Video};
  // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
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
    std::string text;
    const char* error;
  } cases[] = {
      {kHeader + "tick 10\ntick 9\n", "line 3: tick 9 goes back (the time is 10)"},
      {kHeader + "tick 10\ntic", "line 3: the recording is cut off"},
      {kHeader + "tick 10\ntick 12", "line 3: the recording is cut off"},
      {std::string(kRecordingHeaderLine), "line 1: the recording is cut off"},
      {kHeader + "tick 5\nfly away\n", "line 3: unknown command 'fly'"},
      {kHeader + "setting colour 3\n", "line 2: unknown setting 'colour'"},
      {kHeader + "seed 0\n", "line 2: seed takes a seed from 1"},
      {kHeader + "tick 0\nshot /tmp/x.png\ntick 5\n", "line 3: a recording holds no 'shot'"},
      {kHeader + "advance 100\n", "line 2: a recording holds no 'advance'"},
      {kHeader + "tick 4294967295\ntick 4294967296\n",
       "line 3: tick 4294967296 is later than any recording reaches"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    RecordedPlay play;
    std::string error;
    EXPECT_FALSE(ReadRecording(path_, play, error)) << c.text;
    // Only the start is compared, so a message may go on after the part listed.
    EXPECT_TRUE(error.starts_with(c.error)) << c.text << " gave: " << error;
  }
}

// Whatever follows, a file is watched only when it starts with the header line itself; a file
// that is not a recording is refused before any line of it is looked at.
TEST_F(RecordingFileTest, OnlyAFileThatStartsWithTheHeaderIsARecording) {
  // Playable once a header stands before it, so a refusal below comes from how the file starts.
  const std::string play = "seed 7\ntick 0\nkeydown left\ntick 33\n# final {}\n";
  const struct {
    const char* label;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a blank first line", "\n" + kHeader + play, "it starts with a blank line"},
      {"blanks on the first line", " \t\n" + kHeader + play, "it starts with a blank line"},
      {"no header", play, "its first line is not the recording header"},
      {"a hand-written script without a newline at its end", "tick 5\nkey up",
       "its first line is not the recording header"},
      {"another header", "# vornik recording\n" + play,
       "its first line is not the recording header"},
      {"the header after a comment", "# mine\n" + kHeader + play,
       "its first line is not the recording header"},
      {"CR LF line ends", std::string(kRecordingHeaderLine) + "\r\nseed 7\r\ntick 0\r\n",
       "its lines end in CR LF"},
      {"a byte order mark", "\xEF\xBB\xBF" + kHeader + play, "it starts with a byte order mark"},
      {"an empty file", "", "it is empty"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    RecordedPlay recording;
    std::string error;
    EXPECT_FALSE(ReadRecording(path_, recording, error)) << c.label;
    EXPECT_EQ(error, std::string("not a recording: ") + c.reason +
                         "; --watch shows only what 'vornik --record' wrote")
        << c.label;
  }
}

TEST_F(RecordingFileTest, TheHeaderSaysWhetherItWasMadeWithMenuKeys) {
  const struct {
    std::string text;
    bool menuKeys;
  } cases[] = {
      {kHeader + "# menu keys: on\nseed 7\ntick 0\n", true},
      {kHeader + "seed 7\ntick 0\n", false},
      // Only a header line says it: a comment later in the play is just a comment.
      {kHeader + "seed 7\n# menu keys: on\ntick 0\n", false},
  };
  for (const auto& c : cases) {
    Write(c.text);
    RecordedPlay play;
    std::string error;
    // Starts as the opposite of the expected answer, so a read that left the flag untouched would
    // fail in both directions.
    bool menuKeys = !c.menuKeys;
    ASSERT_TRUE(ReadRecording(path_, play, error, &menuKeys)) << error;
    EXPECT_EQ(menuKeys, c.menuKeys) << c.text;
  }
  // A script of one's own that says so is no recording: it is not watched at all.
  Write("# menu keys: on\ntick 0\n");
  RecordedPlay play;
  std::string error;
  bool menuKeys = false;
  EXPECT_FALSE(ReadRecording(path_, play, error, &menuKeys));
  EXPECT_TRUE(error.starts_with("not a recording: ")) << error;
  EXPECT_FALSE(menuKeys);
}

TEST_F(RecordingFileTest, AMissingFileIsRefused) {
  RecordedPlay play;
  std::string error;
  EXPECT_FALSE(ReadRecording(path_.string() + ".none", play, error));
  // The system's own text, with neither a line number nor the "not a recording" prefix.
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
