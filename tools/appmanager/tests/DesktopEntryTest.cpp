/*
 * Checks how the text of a desktop entry is rewritten for an installed program.
 * DesktopExecArgument quotes one path, and the Exec lines expected of DesktopEntryForProgram and
 * WithUninstallAction carry a path in that quoted form. The tests compare whole texts, so a change
 * to a line that should have stayed as it was fails them too. No state is shared, and nothing is
 * read from disk.
 */
#include <gtest/gtest.h>

#include "DesktopEntry.h"
#include "core/SetupError.h"

namespace {

TEST(DesktopExecArgumentTest, QuotesAndEscapesAsTheDesktopEntryRulesAsk) {
  const struct {
    const char16_t* path;
    const char16_t* expected;
  } cases[] = {
      {u"/home/ann/.local/bin/vornik", u"\"/home/ann/.local/bin/vornik\""},
      {u"/home/ann smith/bin/vornik", u"\"/home/ann smith/bin/vornik\""},
      // '"', '`', '$' and '\' are escaped inside the quotes, then every backslash doubled.
      {u"/h/a\"b/v", u"\"/h/a\\\\\"b/v\""},
      {u"/h/$HOME`x`/v", u"\"/h/\\\\$HOME\\\\`x\\\\`/v\""},
      {u"/h/a\\b/v", u"\"/h/a\\\\\\\\b/v\""},
      {u"/h/100%/v", u"\"/h/100%%/v\""},
      {u"/h/\u00FCml\u00E4ut/v", u"\"/h/\u00FCml\u00E4ut/v\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopExecArgument(QString::fromUtf16(c.path)), QString::fromUtf16(c.expected));
  }
  // A line break would end the Exec line early, so such a path is refused rather than escaped.
  EXPECT_THROW(DesktopExecArgument(QStringLiteral("/h/a\nb")), ESetupError);
}

TEST(DesktopEntryForProgramTest, ReplacesOnlyTheMainGroupsExec) {
  // The input has CRLF line ends and blanks around one equals sign; the result has neither.
  // Executable shares its first letters with Exec and must stay, so keys are compared whole.
  const QByteArray packaged =
      "# made for the menu\r\n[Desktop Entry]\r\nType=Application\r\nName=Vornik\r\n"
      "Exec = vornik --old\r\nExecutable=kept\r\nIcon=vornik\r\n\r\n"
      "[Desktop Action Other]\r\nExec=vornik --other\r\n";
  const QByteArray expected =
      "# made for the menu\n[Desktop Entry]\nType=Application\nName=Vornik\n"
      "Exec=\"/home/u/.local/bin/vornik\"\nExecutable=kept\nIcon=vornik\n\n"
      "[Desktop Action Other]\nExec=vornik --other\n";
  EXPECT_EQ(DesktopEntryForProgram(packaged, QStringLiteral("/home/u/.local/bin/vornik")),
            expected);
}

// The installed icons carry the application id, so the entry must name them by it.
TEST(DesktopEntryForProgramTest, NamesTheInstalledIcon) {
  // An Icon line is replaced where it stands, and a missing one is added directly below the group
  // header. The Icon of another group is kept.
  const struct {
    const char* packaged;
    const char* expected;
  } cases[] = {
      {"[Desktop Entry]\nIcon=vornik\nExec=v\n[Other]\nIcon=kept\n",
       "[Desktop Entry]\nIcon=org.vornik.Vornik\nExec=\"/b/v\"\n[Other]\nIcon=kept\n"},
      {"[Desktop Entry]\nName=V\nExec=v\n",
       "[Desktop Entry]\nIcon=org.vornik.Vornik\nName=V\nExec=\"/b/v\"\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopEntryForProgram(c.packaged, QStringLiteral("/b/v"),
                                     QStringLiteral("org.vornik.Vornik")),
              QByteArray(c.expected));
  }
}

// The Uninstall action joins the actions the entry has, and its group comes last.
TEST(WithUninstallActionTest, ListsTheActionAndAddsItsGroup) {
  // The leading line break yields the blank line before the group.
  const QByteArray group =
      "\n[Desktop Action Uninstall]\nName=Uninstall\nName[de]=Deinstallieren\n"
      "Name[fr]=D\xC3\xA9sinstaller\nExec=\"/h/.local/lib/vornik-setup/appmanager\" "
      "--uninstall --confirm\n";
  // The new key goes before the blank lines that end the main group. A list without its closing
  // semicolon gets one before Uninstall is added, and a last line without a line break is ended
  // first.
  const struct {
    const char* entry;
    QByteArray expected;
  } cases[] = {
      {"[Desktop Entry]\nName=V\nExec=v\n\n",
       "[Desktop Entry]\nName=V\nExec=v\nActions=Uninstall;\n" + group},
      {"[Desktop Entry]\nName=V\nActions=Play;\n\n[Desktop Action Play]\nExec=v -p\n",
       "[Desktop Entry]\nName=V\nActions=Play;Uninstall;\n\n[Desktop Action Play]\nExec=v -p\n" +
           group},
      {"[Desktop Entry]\nActions=Play\n[Desktop Action Play]\nExec=v -p",
       "[Desktop Entry]\nActions=Play;Uninstall;\n[Desktop Action Play]\nExec=v -p\n" + group},
      // The key goes at the end of the main group, never into another group.
      {"[Desktop Entry]\nName=V\n[Desktop Action Play]\nExec=v -p\n",
       "[Desktop Entry]\nName=V\nActions=Uninstall;\n[Desktop Action Play]\nExec=v -p\n" + group},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithUninstallAction(c.entry, QStringLiteral("/h/.local/lib/vornik-setup/appmanager")),
              c.expected)
        << c.entry;
  }
}

TEST(DesktopEntryForProgramTest, RefusesEntriesItCannotMend) {
  // All three refusals throw the same type, so the expected fragment tells them apart. The byte FC
  // cannot occur in UTF-8.
  const struct {
    const char* name;
    QByteArray text;
    const char* expected;
  } cases[] = {
      {"NoGroup", "Exec=vornik\n", "no [Desktop Entry] group"},
      {"ExecElsewhere", "[Desktop Entry]\nName=V\n[Other]\nExec=vornik\n", "no Exec key"},
      {"NotUtf8", "[Desktop Entry]\nName=\xFC\nExec=vornik\n", "not UTF-8"},
  };
  for (const auto& c : cases) {
    try {
      DesktopEntryForProgram(c.text, QStringLiteral("/bin/vornik"));
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.expected)))
          << c.name << ": " << error.what();
    }
  }
}

}  // namespace
