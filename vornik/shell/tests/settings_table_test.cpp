/*
 * Runs SettingsTable against a registry text file in the test's own device folder and compares
 * both the slots and the file's exact text. Values go one way through the setters and Save or
 * WriteThrough, and come back through Load into a second table, so a round trip is proved from
 * disk and not from memory. Load decides whether a table may write at all: until it succeeds,
 * saves are refused and the destructor leaves the folder alone. Failures are provoked with real
 * conditions, such as a plain file in a folder's place or a file size limit, and are judged by the
 * return value, the text on stderr and the file left behind.
 */
#include "shell/settings_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/os/registry/registry.h"
#include "platform/os/tests/device_dir_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// This is both the start of the files the tests write and the exact start of what Save writes, so
// a change to the saved layout shows up here first.
constexpr const char* kHeader =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n";

class SettingsTableTest : public DeviceDirTest {
 protected:
  // Nothing is added after the values, so each line passed in must bring its own line end.
  void WriteValues(std::string_view values) {
    WriteText(RegistryFile(), std::string(kHeader) + std::string(values));
  }
};

TEST_F(SettingsTableTest, FirstRunHasDefaultsAndWritesAllNineValues) {
  SettingsTable table;
  table.Load();
  EXPECT_TRUE(table.IsLoaded());
  EXPECT_EQ(table.GetSavedLevel(), -1);
  EXPECT_EQ(table.GetSavedLives(), 0);
  EXPECT_EQ(table.GetInt(SettingSlot::HighScore), 0);
  EXPECT_EQ(table.GetFlag(SettingSlot::SoundOff), 0);

  EXPECT_EQ(table.Save(), ERROR_SUCCESS);
  // The whole file is compared, so the order of the values, their types and the closing blank line
  // are all fixed. The level and lives start as hex 320, which is 800, the marker that reads back
  // as -1 and 0 above.
  EXPECT_EQ(ReadText(RegistryFile()), std::string(kHeader) +
                                          "\"ikNone\"=dword:00000000\n"
                                          "\"ikSG\"=dword:00000320\n"
                                          "\"ikS1\"=dword:00000320\n"
                                          "\"ikS2\"=dword:000186a0\n"
                                          "\"ikHS\"=dword:00000000\n"
                                          "\"ikS3\"=dword:00000000\n"
                                          "\"ikM\"=dword:00000000\n"
                                          "\"fkNone\"=hex(4):00,00,00,00,00,00,00,00\n"
                                          "\"skNone\"=\"\"\n\n");
}

struct MarkerCase {
  const char* label;
  SettingSlot slot;
  std::int32_t stored;
  std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkerCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << c.label;
}

class SettingsMarkers : public ::testing::TestWithParam<MarkerCase> {};

// The marker test comes before unmasking: 800 stored as it is means no saved level and reads as
// -1, while M(800) reads as 800. This table is not loaded, so its destructor writes no file.
TEST_P(SettingsMarkers, ReadersCompareTheStoredValue) {
  const MarkerCase& c = GetParam();
  SettingsTable table;
  table.SetInt(c.slot, c.stored);
  // Every slot other than the level and the lives falls through to the score reader, so a case for
  // a further slot needs its own branch here.
  std::int32_t read = c.slot == SettingSlot::SavedLevel   ? table.GetSavedLevel()
                      : c.slot == SettingSlot::SavedLives ? table.GetSavedLives()
                                                          : table.GetSavedScore();
  EXPECT_EQ(read, c.expected);
}

constexpr std::int32_t M(std::int32_t v) {
  return SettingsTable::Masked(v);
}

// Zero and negative levels are listed because a reader that judged "no save" by sign or by zero
// would pass the other cases: M(-4) must come back as -4, not as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsMarkers,
    ::testing::Values(MarkerCase{"levelMarker", SettingSlot::SavedLevel, 800, -1},
                      MarkerCase{"livesMarker", SettingSlot::SavedLives, 800, 0},
                      MarkerCase{"scoreMarker", SettingSlot::SavedScore, 1000000, 0},
                      MarkerCase{"levelMasked", SettingSlot::SavedLevel, M(12), 12},
                      MarkerCase{"levelZero", SettingSlot::SavedLevel, M(0), 0},
                      MarkerCase{"levelNegative", SettingSlot::SavedLevel, M(-4), -4},
                      MarkerCase{"livesMasked", SettingSlot::SavedLives, M(3), 3},
                      MarkerCase{"scoreMasked", SettingSlot::SavedScore, M(123456), 123456},
                      // The markers are not the masked forms of 800 and 1000000.
                      MarkerCase{"level800", SettingSlot::SavedLevel, M(800), 800},
                      MarkerCase{"score1000000", SettingSlot::SavedScore, M(1000000), 1000000}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTableTest, SavedGameSurvivesAndIsNotPlainInTheFile) {
  {
    // The inner scope ends the writing table, whose destructor saves once more, before the second
    // table reads the file.
    SettingsTable table;
    table.Load();
    table.SetInt(SettingSlot::SavedLevel, M(7));
    table.SetInt(SettingSlot::SavedLives, M(2));
    table.SetInt(SettingSlot::SavedScore, M(4321));
    // Difficulty and high score are stored without the mask, so GetInt gives them back directly.
    // The flag 5 is stored as 1, and -2 needs all eight bytes of the 64-bit value to survive.
    table.SetInt(SettingSlot::SavedDifficulty, 3);
    table.SetInt(SettingSlot::HighScore, 9000);
    table.SetFlag(SettingSlot::SoundOff, 5);
    table.SetInt64(-2);
    table.SetText(u"r\u00e9sum\u00e9");
    ASSERT_EQ(table.Save(), ERROR_SUCCESS);
  }
  EXPECT_THAT(ReadText(RegistryFile()), Not(HasSubstr("\"ikSG\"=dword:00000007")));

  SettingsTable table;
  table.Load();
  EXPECT_EQ(table.GetSavedLevel(), 7);
  EXPECT_EQ(table.GetSavedLives(), 2);
  EXPECT_EQ(table.GetSavedScore(), 4321);
  EXPECT_EQ(table.GetInt(SettingSlot::SavedDifficulty), 3);
  EXPECT_EQ(table.GetInt(SettingSlot::HighScore), 9000);
  EXPECT_EQ(table.GetInt(SettingSlot::SoundOff), 1);
  EXPECT_EQ(table.GetInt64(), -2);
  EXPECT_EQ(table.GetText(), u"r\u00e9sum\u00e9");
}

// Load copies bytes in little-endian order whatever the value's type and fills the rest with
// zeros: 01,02 becomes 0x0201, and a four-byte dword fills the low half of the 64-bit slot. Bytes
// past the slot's size are dropped, as the 09,09 shows. A flag read this way stays 5, since the
// reduction to 0 or 1 belongs to SetFlag.
TEST_F(SettingsTableTest, ValuesOfOtherTypesGiveTheirLeadingBytes) {
  WriteValues(
      "\"ikSG\"=dword:ffffffff\n"
      "\"ikS1\"=hex:01,02\n"  // after a 4-byte value: no bytes of it may linger
      "\"ikHS\"=\"12\"\n"
      "\"ikM\"=hex(7):05,00,00,00,09,09\n"
      "\"fkNone\"=dword:11223344\n"
      "\"skNone\"=hex(1):41,00,42,00\n");
  SettingsTable table;
  table.Load();
  EXPECT_EQ(table.GetInt(SettingSlot::SavedLevel), -1);
  EXPECT_EQ(table.GetInt(SettingSlot::SavedLives), 0x0201);
  EXPECT_EQ(table.GetInt(SettingSlot::HighScore), 0x00320031);  // '1', '2' in UTF-16
  EXPECT_EQ(table.GetInt(SettingSlot::SoundOff), 5);
  EXPECT_EQ(table.GetInt64(), 0x11223344);
  EXPECT_EQ(table.GetText(), u"AB");
}

// The slots are set before Load to values that differ from the defaults, so a Load that reset them
// would be caught. The text is 1024 units and a terminator, 1025 times 2 bytes, just over the
// 2048-byte read; the binary value is one byte over 4096.
TEST_F(SettingsTableTest, ValuesTooLargeForTheirBufferKeepTheSlot) {
  std::string big = "hex:";
  for (int i = 0; i < 4097; ++i) big += i == 0 ? "01" : ",01";
  std::string text = "\"skNone\"=\"" + std::string(1024, 'x') + "\"\n";  // 2050 bytes
  WriteValues("\"ikS3\"=" + big + "\n" + text);
  SettingsTable table;
  table.SetInt(SettingSlot::SavedDifficulty, 2);
  table.SetText(u"kept");
  table.Load();
  EXPECT_EQ(table.GetInt(SettingSlot::SavedDifficulty), 2);
  EXPECT_EQ(table.GetText(), u"kept");
}

// The limit holds on both ways in, the setter and the file. Different letters are used so that
// text left over from SetText cannot satisfy the check after Load.
TEST_F(SettingsTableTest, TextIsCutToItsSlot) {
  SettingsTable table;
  table.SetText(std::u16string(2000, u'y'));
  EXPECT_EQ(table.GetText(), std::u16string(SettingsTable::kMaxTextUnits, u'y'));
  // 1024 units without a terminator fill the whole 2048-byte read.
  std::string units;
  // Each 7a,00 is one little-endian UTF-16 z, so 1024 of them fit the read exactly and leave no
  // room for a terminator; the end of the text must come from the length.
  for (int i = 0; i < 1024; ++i) units += i == 0 ? "7a,00" : ",7a,00";
  WriteValues("\"skNone\"=hex(1):" + units + "\n");
  table.Load();
  EXPECT_EQ(table.GetText(), std::u16string(SettingsTable::kMaxTextUnits, u'z'));
}

struct DamagedFile {
  const char* label;
  // A missing file and an empty one are separate cases, which is why an empty string cannot stand
  // for both.
  std::optional<std::string> text;  // nullopt: no file at all
};

void PrintTo(const DamagedFile& c, std::ostream* os) {
  *os << c.label;
}

// The fixture already derives from GoogleTest's Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SettingsDamagedFile : public SettingsTableTest,
                            public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SettingsDamagedFile, GivesDefaults) {
  if (GetParam().text) WriteText(RegistryFile(), *GetParam().text);
  SettingsTable table;
  table.Load();
  EXPECT_EQ(table.GetSavedLevel(), -1);
  EXPECT_EQ(table.GetInt(SettingSlot::HighScore), 0);
  EXPECT_EQ(table.GetFlag(SettingSlot::SoundOff), 0);
  EXPECT_EQ(table.Save(), ERROR_SUCCESS);  // and the next run reads a sound file
  // Nothing the damaged file held is lost: it is kept beside the new one.
  bool keptAside = false;
  // The name of the copy varies after its fixed prefix, so the folder is searched. Comparing with
  // the optional gives false when there was no file, and the content must match byte for byte.
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("registry.reg.damaged-"))
      keptAside = ReadText(entry.path()) == GetParam().text;
  }
  // A missing or empty file holds nothing to rescue, so no copy is expected for either.
  bool worthKeeping = GetParam().text && !GetParam().text->empty();
  EXPECT_EQ(keptAside, worthKeeping);
  SettingsTable next;
  next.Load();
  EXPECT_EQ(next.GetSavedLevel(), -1);
}

const std::string kKeyLine =
    "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n";

// The garbage literal is split after \x7f because the E that follows would be read as another hex
// digit, and its length of 17 is given because it contains a zero byte. Several cases name ikHS in
// a broken line or under a wrong header, so the high score of 0 shows that no such line was half
// accepted. The huge line holds 3 << 20, or 3145728, digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDamagedFile,
    ::testing::Values(
        DamagedFile{"missing", std::nullopt}, DamagedFile{"empty", ""},
        DamagedFile{"truncated", kKeyLine + "\"ikHS\"=dwo"},
        DamagedFile{"binaryGarbage", std::string("\x7f"
                                                 "ELF\0\x01\x02\xff\xfe[\"ikHS\"=",
                                                 17)},
        DamagedFile{"wrongHeader", "REGEDIT9\n\"ikHS\"=dword:00000005\n"},
        DamagedFile{"badHex", kKeyLine + "\"ikHS\"=hex(4):0x,00,00,00\n\"ikM\"=dword:zz\n"},
        DamagedFile{"unterminatedString", kKeyLine + "\"ikHS\"=\"12\n\"ikM\n"},
        DamagedFile{"hugeLine", kKeyLine + "\"ikHS\"=hex(4):" + std::string(3 << 20, '1') + "\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTableTest, UnreachableDeviceFolderLeavesTheTableUnloadedAndWritesNothing) {
  // The player's values, in a folder the game cannot reach at start but can at exit.
  WriteValues("\"ikHS\"=dword:00001388\n");
  std::string before = ReadText(RegistryFile());
  // A path that leads through a plain file fails with "Not a directory", whatever rights the test
  // runs with.
  WriteText(Folder() / "plain-file", "x");
  SettingsTable table;
  std::string said;
  {
    // The bad path holds for Load alone. Afterwards the real folder can be reached again, so the
    // refusals below come from the table's unloaded state and not from a failing write.
    ScopedEnvironment device("VORNIK_DEVICE_DIR", (Folder() / "plain-file" / "device").c_str());
    ::testing::internal::CaptureStderr();
    table.Load();
    said = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(said, "The settings could not be read from " +
                      (Folder() / "plain-file" / "device" / "registry.reg").string() +
                      ": its folder cannot be made: Not a directory; they are not written "
                      "either, so what is stored there is kept.\n");

  // The file holds hex 1388, a high score of 5000; a write from this table would replace it with
  // 10.
  table.SetInt(SettingSlot::HighScore, 10);
  ::testing::internal::CaptureStderr();
  table.WriteThrough();
  EXPECT_NE(table.Save(), ERROR_SUCCESS);
  EXPECT_FALSE(table.ReportExitSave());
  // Said once, at start.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadText(RegistryFile()), before);
  EXPECT_EQ(ReadText(Folder() / "plain-file"), "x");
}

TEST_F(SettingsTableTest, SaveAtExitThatFailsIsReportedWithFileAndReason) {
  SettingsTable table;
  table.Load();
  // ReportExitSave speaks about the outcome of a Save, so one is made before each call: first a
  // good one, which must stay silent, then a failing one.
  ASSERT_EQ(table.Save(), ERROR_SUCCESS);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(table.ReportExitSave());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // The device folder goes away under the running game and a file takes its place.
  std::filesystem::remove_all(Folder());
  WriteText(Folder(), "not a folder");
  table.SetInt(SettingSlot::HighScore, 70);
  EXPECT_NE(table.Save(), ERROR_SUCCESS);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(table.ReportExitSave());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The settings could not be written to " + RegistryFile().string() +
                ": its folder cannot be made: Not a directory.\n");
  // The table is loaded, so its destructor saves again when the test body ends; the folder is put
  // back before that.
  std::filesystem::remove(Folder());
  std::filesystem::create_directory(Folder());
}

// The high score as the file holds it now; nullopt without a file.
std::optional<std::string> StoredHighScore(const std::filesystem::path& file) {
  // Three results are kept apart: no file gives nullopt, a file without the value gives an empty
  // string, and otherwise the text after the seven characters of the quoted name and equals sign
  // is returned.
  if (!std::filesystem::exists(file)) return std::nullopt;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("\"ikHS\"=")) return line.substr(7);
  }
  return std::string();
}

TEST_F(SettingsTableTest, WriteThroughPutsTheValuesOnDiskAtOnce) {
  SettingsTable table;
  table.Load();
  // The table stays alive while the other one reads, so the value found can have come from
  // WriteThrough alone and not from a save in the destructor.
  table.SetInt(SettingSlot::SavedLevel, M(3));
  table.WriteThrough();
  EXPECT_THAT(ReadText(RegistryFile()),
              HasSubstr("\"ikSG\"=dword:" + [] {
                char hex[9];
                // Eight digits and the terminator fill the nine bytes. The cast is needed because
                // %x takes an unsigned value and a masked number may be negative.
                std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(M(3)));
                return std::string(hex);
              }()));
  // A table that another process reads now sees the save.
  SettingsTable other;
  other.Load();
  EXPECT_EQ(other.GetSavedLevel(), 3);
}

// One step of a timeline: the kind picks the call made on the table, and the time is an offset
// that the test adds to its start tick.
struct HighScoreStep {
  enum Kind { Rose, Due, Pending } kind;
  DWORD at;                     // ms after the start
  std::int32_t score;           // the high score in the table from this step on
  const char* storedAfterward;  // "ikHS" in the file after the step
};

TEST_F(SettingsTableTest, RisingHighScoreIsWrittenAtMostOnceASecond) {
  // The tick count wraps 256 ms after the start: offset 0 is tick 4294967040 and offset 1000 is
  // tick 744. Only the unsigned difference of the two gives 1000, so comparing the ticks directly
  // would go wrong here.
  constexpr DWORD kStart = 0xFFFFFF00u;  // across the tick count's wrap
  const HighScoreStep steps[] = {
      {HighScoreStep::Rose, 0, 10, "dword:0000000a"},      // the first rise: at once
      {HighScoreStep::Rose, 400, 20, "dword:0000000a"},    // within the second: waits
      {HighScoreStep::Due, 999, 20, "dword:0000000a"},     // still within it
      {HighScoreStep::Due, 1000, 20, "dword:00000014"},    // a second later: written
      {HighScoreStep::Due, 5000, 20, "dword:00000014"},    // nothing new: nothing written
      {HighScoreStep::Rose, 5100, 30, "dword:0000001e"},   // a second after the last write
      {HighScoreStep::Rose, 5200, 40, "dword:0000001e"},   //
      {HighScoreStep::Pending, 5300, 40, "dword:00000028"}  // game over: written at once
  };
  SettingsTable table;
  table.Load();
  // The steps share one table and build on each other. The rise at 5100 also proves that the call
  // at 5000 wrote nothing: a write there would have started a new second, and this rise would have
  // had to wait.
  for (const HighScoreStep& step : steps) {
    // Setting the slot does not touch the file; the score goes in first so that the call below can
    // write it.
    table.SetInt(SettingSlot::HighScore, step.score);
    DWORD now = kStart + step.at;
    if (step.kind == HighScoreStep::Rose) table.HighScoreRose(now);
    if (step.kind == HighScoreStep::Due) table.WriteHighScoreIfDue(now);
    if (step.kind == HighScoreStep::Pending) table.WritePendingHighScore();
    EXPECT_EQ(StoredHighScore(RegistryFile()), step.storedAfterward) << "at " << step.at;
  }
}

TEST_F(SettingsTableTest, FailedWriteThroughIsSaidOnceAndTriedAgainAtExit) {
  SettingsTable table;
  table.Load();
  ASSERT_EQ(table.Save(), ERROR_SUCCESS);
  std::string before = ReadText(RegistryFile());
  // With the signal ignored, a write past the limit returns an error, whose text is the "File too
  // large" expected below.
  std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
  std::string said;
  {
    // GoogleTest's capture goes through a regular file, which the size limit would also cut, so a
    // pipe is used. It is declared before the limit and therefore outlives it.
    StderrThroughPipe stderrText;  // the limit is the settings file's alone
    ScopedFileSizeLimit limit(before.size() / 2);
    // Three failures in a row must give one message, and the last score, 3, is the one the exit
    // save stores.
    for (std::int32_t score = 1; score <= 3; ++score) {
      table.SetInt(SettingSlot::HighScore, score);
      table.WriteThrough();
    }
    said = stderrText.Take();
  }
  EXPECT_EQ(said, "The settings could not be written to " + RegistryFile().string() +
                      ": File too large; they are tried again when the game ends.\n");
  EXPECT_EQ(ReadText(RegistryFile()), before);

  EXPECT_EQ(table.Save(), ERROR_SUCCESS);  // the exit save, with room again
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(table.ReportExitSave());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(StoredHighScore(RegistryFile()), "dword:00000003");
}

// This table was not loaded at all, unlike one whose Load failed. On a loaded table the first rise
// is written at once, so the missing file shows that the call was refused.
TEST_F(SettingsTableTest, AnUnloadedTableNeverWrites) {
  SettingsTable table;
  table.SetInt(SettingSlot::HighScore, 9);
  table.WriteThrough();
  table.HighScoreRose(1000);
  table.WritePendingHighScore();
  EXPECT_EQ(table.Save(), ERROR_NOT_READY);
  EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
}

TEST_F(SettingsTableTest, UnwritableFileKeepsTheOldOne) {
  SettingsTable table;
  table.Load();
  table.SetInt(SettingSlot::HighScore, 5);
  ASSERT_EQ(table.Save(), ERROR_SUCCESS);
  std::string before = ReadText(RegistryFile());

  table.SetInt(SettingSlot::HighScore, 6);
  std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
  {
    // A dword is written as eight digits whatever its value, so the new text is as long as the old
    // and half that size is sure to stop it partway.
    ScopedFileSizeLimit limit(before.size() / 2);
    EXPECT_EQ(table.Save(), ERROR_CANTWRITE);
  }
  EXPECT_EQ(ReadText(RegistryFile()), before);
  // The folder must hold the settings file alone, so a failed save may leave no partial file
  // behind.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsTableTest, DestructorSavesOnlyALoadedTable) {
  {
    SettingsTable table;
    table.SetInt(SettingSlot::HighScore, 42);
  }
  // Saving here would have put the defaults of a table that had read nothing in place of the
  // player's values.
  EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
  {
    SettingsTable table;
    table.Load();
    table.SetInt(SettingSlot::HighScore, 42);
  }
  EXPECT_THAT(ReadText(RegistryFile()), HasSubstr("\"ikHS\"=dword:0000002a\n"));
}

TEST(SettingsSlots, FlagsAndOutOfRangeSlots) {
  SettingsTable table;
  table.SetFlag(SettingSlot::SoundOff, 5);
  EXPECT_EQ(table.GetInt(SettingSlot::SoundOff), 1);
  table.SetInt(SettingSlot::SoundOff, -9);
  EXPECT_EQ(table.GetFlag(SettingSlot::SoundOff), 1);
  table.SetFlag(SettingSlot::SoundOff, 0);
  EXPECT_EQ(table.GetInt(SettingSlot::SoundOff), 0);
  // Writes outside the slots are dropped and reads there give 0. None still reading 0 shows that
  // neither write was redirected to it.
  table.SetInt(static_cast<SettingSlot>(7), 3);
  table.SetInt(static_cast<SettingSlot>(-1), 3);
  EXPECT_EQ(table.GetInt(static_cast<SettingSlot>(7)), 0);
  EXPECT_EQ(table.GetInt(SettingSlot::None), 0);
}

TEST(SettingsSlots, BothThreadsMayTouchSlotsAtOnce) {
  SettingsTable table;
  // The scores only rise, so a read lower than the one before would mean a torn or stale value.
  // The flag is written meanwhile from this thread, so both threads change the table at once.
  std::thread frame([&table] {
    for (std::int32_t score = 1; score <= 10000; ++score) {
      table.SetInt(SettingSlot::HighScore, score);
    }
  });
  std::int32_t last = 0;
  for (int i = 0; i < 10000; ++i) {
    std::int32_t seen = table.GetInt(SettingSlot::HighScore);
    EXPECT_GE(seen, last);  // whole values, never older than one already seen
    last = seen;
    table.SetFlag(SettingSlot::SoundOff, i % 2);
  }
  // The thread holds the table by reference and must end before the table does; after the join the
  // last score is certain to be visible.
  frame.join();
  EXPECT_EQ(table.GetInt(SettingSlot::HighScore), 10000);
}

}  // namespace
