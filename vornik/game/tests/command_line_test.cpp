/*
 * Checks how the game's arguments become options or one error text, and that the usage text
 * mentions the options. Tables pair argument lists with the expected outcome; the parser gets the
 * arguments without a program name.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

namespace {

// A file name may follow --levels as its own argument or after an equals sign. As its own argument
// it is taken whatever it looks like, so "-odd name.bin" is a name and not an unknown option.
TEST(GameCommandLine, ReadsOptionsAndRefusesTheRest) {
  const struct {
    std::vector<std::string_view> args;
    bool help, demo;
    const char* levels;
    const char* error;
  } cases[] = {
      {{}, false, false, "", ""},
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"--demo"}, false, true, "", ""},
      {{"--levels", "my.bin"}, false, false, "my.bin", ""},
      {{"--levels=my.bin", "--demo"}, false, true, "my.bin", ""},
      {{"--demo", "--levels", "-odd name.bin"}, false, true, "-odd name.bin", ""},
      {{"--levels"}, false, false, "", "--levels needs a file name"},
      {{"--levels="}, false, false, "", "--levels needs a file name"},
      {{"--levels", "a", "--levels", "b"}, false, false, "a", "--levels given more than once"},
      {{"--demos"}, false, false, "", "unknown option '--demos'"},
      {{"-x"}, false, false, "", "unknown option '-x'"},
      {{"level.bin"}, false, false, "", "unexpected argument 'level.bin'"},
  };
  for (const auto& c : cases) {
    const GameCommandLine line = ParseGameCommandLine(c.args);
    const std::string name = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(line.error, c.error) << name;
    // After an error the options are not compared, so the option columns of the refused rows carry
    // no promise about what the parser leaves there.
    if (!line.error.empty()) continue;
    EXPECT_EQ(line.options.help, c.help) << name;
    EXPECT_EQ(line.options.demo, c.demo) << name;
    EXPECT_EQ(line.options.levelsPath, c.levels) << name;
  }
}

// In the last row --version is the file name that --levels takes, so it must not count as a
// request for the version.
TEST(GameCommandLine, VersionIsAskedForOnlyByItsOption) {
  const struct {
    std::vector<std::string_view> args;
    bool version;
  } cases[] = {{{"--version"}, true},
               {{"--demo", "--version"}, true},
               {{}, false},
               {{"--help"}, false},
               {{"--levels", "--version"}, false}};
  for (const auto& c : cases) {
    const GameCommandLine line = ParseGameCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.options.version, c.version) << c.args.size();
  }
}

TEST(GameCommandLine, UsageNamesEveryOption) {
  for (const char* option : {"--demo", "--levels FILE", "--help", "--version"})
    EXPECT_NE(GameUsage().find(option), std::string::npos) << option;
}

}  // namespace
