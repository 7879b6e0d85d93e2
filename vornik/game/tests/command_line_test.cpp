/*
 * Feeds literal argument lists to the command-line parser and compares the outcome with tables of
 * expected values, without creating a game. Each parse yields an error text and a set of options,
 * and an empty error text is what marks success. The check of the environment's value and the
 * usage text are tried directly, apart from the parser.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(GameCommandLine, ReadsOptionsAndRefusesTheRest) {
  const struct {
    std::vector<std::string_view> args;
    bool help, demo;
    const char* levels;
    // A row with an error text has its other columns skipped by the loop, so the "a" in the row
    // giving --levels twice is never compared.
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
    // An empty list has no element 0 to read, hence the substitute label. Rows sharing a first
    // argument share a label.
    const std::string name = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(line.error, c.error) << name;
    if (!line.error.empty()) continue;
    EXPECT_EQ(line.options.help, c.help) << name;
    EXPECT_EQ(line.options.demo, c.demo) << name;
    EXPECT_EQ(line.options.levelsPath, c.levels) << name;
  }
}

// In the last row --version follows --levels and so is taken as the file name: no error, and no
// version asked for.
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

TEST(GameCommandLine, MenuKeysByTheOptionOrByTheEnvironmentsOne) {
  const struct {
    std::vector<std::string_view> args;
    bool menuKeys;
  } options[] = {{{"--menu-keys"}, true},
                 {{"--demo", "--menu-keys"}, true},
                 {{"--record", "r.txt", "--menu-keys"}, true},
                 {{"--record", "--menu-keys"}, false},  // the file's name, odd as it is
                 {{}, false},
                 {{"--demo"}, false}};
  for (const auto& c : options) {
    const GameCommandLine line = ParseGameCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.options.menuKeys, c.menuKeys) << c.args.size();
  }
  // A prefix of an option is refused, not completed.
  EXPECT_EQ(ParseGameCommandLine({"--menu-key"}).error, "unknown option '--menu-key'");
  EXPECT_TRUE(MenuKeysAsked("1"));
  // Exactly "1" counts, so "11" and " 1" fail; null stands for an unset variable. The cast lets
  // the list deduce one element type.
  for (const char* value : {static_cast<const char*>(nullptr), "", "0", "yes", "11", " 1"})
    EXPECT_FALSE(MenuKeysAsked(value)) << (value ? value : "unset");
}

TEST(GameCommandLine, UsageNamesEveryOption) {
  for (const char* option :
       {"--demo", "--levels FILE", "--menu-keys", "VORNIK_MENU_KEYS=1", "--help", "--version"})
    EXPECT_NE(GameUsage().find(option), std::string::npos) << option;
}

}  // namespace
