/*
 * Checks how the runner's arguments become options, an error or the usage text, without running a
 * script. The parser tests hand argument lists to ParseRunnerCommandLine and compare the error and
 * options in its result, while the last test searches the text of RunnerUsage. Each parse stands
 * alone, so rows can be added or reordered freely.
 */
#include "replay/runner_options.h"

#include <gtest/gtest.h>

namespace {

TEST(RunnerOptions, ReadsOptionsAndOneScript) {
  const struct {
    std::vector<std::string_view> args;
    bool help;
    const char* levels;
    const char* script;
    // The whole message is compared; an empty one means the row must parse.
    const char* error;
  } cases[] = {
      {{}, false, "", "", ""},
      {{"--help"}, true, "", "", ""},
      {{"play.txt"}, false, "", "play.txt", ""},
      {{"-"}, false, "", "-", ""},
      {{"--levels", "set.bin", "play.txt"}, false, "set.bin", "play.txt", ""},
      {{"play.txt", "--levels=set.bin"}, false, "set.bin", "play.txt", ""},
      {{"--", "--odd.txt"}, false, "", "--odd.txt", ""},
      {{"--levels"}, false, "", "", "--levels needs a file name"},
      {{"--levels", "a", "--levels=b"}, false, "", "", "--levels given more than once"},
      {{"--fast"}, false, "", "", "unknown option '--fast'"},
      {{"a.txt", "b.txt"}, false, "", "", "only one script can be run, got 'a.txt' and 'b.txt'"},
  };
  for (const auto& c : cases) {
    const RunnerCommandLine line = ParseRunnerCommandLine(c.args);
    // Only the first argument labels a failure, so "--levels" can mean any of three rows here.
    const std::string name = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(line.error, c.error) << name;
    // A row that expects an error says nothing about the options left behind, so its other columns
    // are not compared.
    if (!line.error.empty()) continue;
    EXPECT_EQ(line.options.help, c.help) << name;
    EXPECT_EQ(line.options.levelsPath, c.levels) << name;
    EXPECT_EQ(line.options.scriptPath, c.script) << name;
  }
}

TEST(RunnerOptions, MenuKeysOnlyByTheirOption) {
  EXPECT_TRUE(ParseRunnerCommandLine({"--menu-keys", "play.txt"}).options.menuKeys);
  EXPECT_TRUE(ParseRunnerCommandLine({"--check", "--menu-keys"}).options.menuKeys);
  EXPECT_FALSE(ParseRunnerCommandLine({"play.txt"}).options.menuKeys);
  // After "--" even a word spelled like an option is taken as the script's name.
  const RunnerCommandLine named = ParseRunnerCommandLine({"--", "--menu-keys"});
  EXPECT_FALSE(named.options.menuKeys);
  EXPECT_EQ(named.options.scriptPath, "--menu-keys");
}

TEST(RunnerOptions, VersionIsAskedForOnlyByItsOption) {
  const struct {
    std::vector<std::string_view> args;
    bool version;
    const char* script;
  } cases[] = {{{"--version"}, true, ""},
               {{"play.txt", "--version"}, true, "play.txt"},
               {{"--", "--version"}, false, "--version"},
               {{"--help"}, false, ""}};
  // Each row needs at least one argument, because the failure label calls back() on the list.
  for (const auto& c : cases) {
    const RunnerCommandLine line = ParseRunnerCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.options.version, c.version) << c.args.back();
    EXPECT_EQ(line.options.scriptPath, c.script) << c.args.back();
  }
}

TEST(RunnerOptions, UsageNamesEveryCommandAndOption) {
  // These are plain substring searches, so a short word such as "tap" also passes inside a longer
  // one.
  for (const char* word :
       {"seed N", "frames N", "advance MS", "keydown", "keyup", "tap", "move", "state", "shot FILE",
        "autoplay LEVELS", "quit", "--levels FILE", "--menu-keys", "--help", "--version"})
    EXPECT_NE(RunnerUsage().find(word), std::string::npos) << word;
}

}  // namespace
