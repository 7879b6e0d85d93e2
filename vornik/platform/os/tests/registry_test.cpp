/*
 * Exercises the registry calls against a file in a test folder: the tests create or open a key,
 * set, query or delete values through its handle, close it, and then check the text of
 * registry.reg or the folder's entries. Changes reach the file when the handle is closed, so
 * checks on new text come after RegCloseKey. Create, SetDword and Query wrap the calls the tests
 * repeat. The damaged-file cases take the same path over files that parse in part or cannot be
 * read, and the last tests cover refused arguments and concurrent writers.
 */
#include "platform/os/registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/os/registry/registry_file.h"
#include "platform/os/tests/device_dir_fixture.h"
#include "platform/os/tests/lazy_text.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char16_t* kKey = u"Software\\Orvelle Installer\\Vornik";

class RegistryTest : public DeviceDirTest {
 protected:
  // EXPECT records a failed create without ending the test, since ASSERT cannot be used in a
  // function that returns a value. A caller that cannot go on without the handle has to assert on
  // it.
  HKEY Create(const char16_t* subKey = kKey) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  static void SetDword(HKEY key, const char16_t* name, DWORD value) {
    // The bytes go lowest first whatever the host's own order: 1234 is 0x4d2 and becomes d2 04 00
    // 00.
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, bytes, 4), ERROR_SUCCESS);
  }

  // The value's bytes, or nothing when the query fails.
  static std::optional<std::vector<BYTE>> Query(HKEY key, const char16_t* name,
                                                DWORD* type = nullptr) {
    std::vector<BYTE> data(4096);
    // The size goes in as the buffer's capacity and comes back as the value's length, which the
    // resize below relies on. A value over 4096 bytes would give ERROR_MORE_DATA and so count as a
    // failed query.
    DWORD size = static_cast<DWORD>(data.size());
    if (RegQueryValueExW(key, name, nullptr, type, data.data(), &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    data.resize(size);
    return data;
  }
};

TEST_F(RegistryTest, WritesOnCloseAndReadsBackInANewSession) {
  HKEY key = Create();
  ASSERT_NE(key, nullptr);
  SetDword(key, u"ikHS", 1234);
  EXPECT_FALSE(std::filesystem::exists(RegistryFile()));  // nothing before the close
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The file holds a dword as eight hex digits, so 1234 appears as 000004d2, not in the byte order
  // used in memory.
  EXPECT_THAT(ReadText(RegistryFile()), HasSubstr("\"ikHS\"=dword:000004d2\n"));

  HKEY again = nullptr;
  // Key and value names are looked up in another case than they were stored in, through a fresh
  // handle, so the match cannot depend on spelling.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\orvelle installer\\VORNIK", 0, 0, &again),
            ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(again, u"IKhs", &type), (std::vector<BYTE>{0xd2, 0x04, 0, 0}));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueryReportsSizesAndMissingValues) {
  HKEY key = Create();
  const BYTE data[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(RegSetValueExW(key, u"six", 0, REG_BINARY, data, 6), ERROR_SUCCESS);

  BYTE small[4] = {};
  DWORD size = sizeof small;
  // Six bytes do not fit into four: the call fails, but size still tells the caller how much room
  // is needed.
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  DWORD type = 0;
  size = 0;
  // A null buffer asks only for type and length, so this succeeds although size goes in as 0.
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_BINARY);
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key, u"seven", nullptr, nullptr, small, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key, u"SIX"), ERROR_SUCCESS);
  EXPECT_FALSE(Query(key, u"six"));
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAValueKeepsEveryOtherFoundByAnyCase) {
  HKEY key = Create();
  // Stores vA to vE with the values 0 to 4, so each later query shows by its number which entry
  // was found.
  for (DWORD v = 0; v < 5; ++v) {
    std::u16string name = u"v";
    name += static_cast<char16_t>(u'A' + v);
    SetDword(key, name.c_str(), v);
  }
  // Both deletions hit entries at the front, which moves the remaining ones. A lookup still using
  // the old positions would return a neighbour's number in the queries below.
  ASSERT_EQ(RegDeleteValueW(key, u"vb"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(key, u"VA"), ERROR_SUCCESS);
  SetDword(key, u"vF", 5);
  SetDword(key, u"VC", 7);  // the same value as "vC"
  EXPECT_FALSE(Query(key, u"vA"));
  EXPECT_FALSE(Query(key, u"vB"));
  EXPECT_EQ(Query(key, u"vc"), (std::vector<BYTE>{7, 0, 0, 0}));
  EXPECT_EQ(Query(key, u"VD"), (std::vector<BYTE>{3, 0, 0, 0}));
  EXPECT_EQ(Query(key, u"ve"), (std::vector<BYTE>{4, 0, 0, 0}));
  EXPECT_EQ(Query(key, u"VF"), (std::vector<BYTE>{5, 0, 0, 0}));
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Overwriting through "VC" changes the data to 7 but keeps the first spelling and the place in
  // the order; the new "vF" goes to the end.
  EXPECT_THAT(ReadText(RegistryFile()),
              HasSubstr("\"vC\"=dword:00000007\n\"vD\"=dword:00000003\n\"vE\"=dword:00000004\n"
                        "\"vF\"=dword:00000005\n"));
}

TEST_F(RegistryTest, AFailedWriteNamesTheFileAndTheReason) {
  WriteText(Folder() / "plain-file", "x");
  // A path that runs through a plain file cannot become a folder whatever rights the user has, so
  // the failure also happens when the tests run as root.
  ScopedEnvironment device("VORNIK_DEVICE_DIR", (Folder() / "plain-file" / "device").c_str());
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegistryFailureText(), (Folder() / "plain-file" / "device" / "registry.reg").string() +
                                       ": its folder cannot be made: Not a directory");
}

TEST_F(RegistryTest, OpeningAMissingKeyFailsAndCreatesNothing) {
  // Starting from a non-null handle shows that the failing call itself resets it to null.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Nobody", 0, 0, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
}

TEST_F(RegistryTest, ParentsOfAStoredKeyExist) {
  // The key gets no values, yet it and the parents named in its path must still be there after the
  // close.
  RegCloseKey(Create());
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, 0, &parent), ERROR_SUCCESS);
  HKEY child = nullptr;
  DWORD disposition = 0;
  // The path is relative to the parent's handle. The disposition proves that the joined path leads
  // to the key made above and not to a second one.
  ASSERT_EQ(RegCreateKeyExW(parent, u"Orvelle Installer\\Vornik", 0, nullptr, 0, 0, nullptr, &child,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(child);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, KeepsForeignKeysAndValuesItRead) {
  // The file holds a key under another root and a value of a type these tests never set. Both must
  // come through the rewrite unchanged, with the new value added after "mine" in its own key.
  std::string foreign =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"keep\"=hex(7):61,00,00,00,00,00\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n\"mine\"=\"old\"\n\n";
  WriteText(RegistryFile(), foreign);
  HKEY key = Create();
  SetDword(key, u"ikM", 1);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(RegistryFile()),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"keep\"=hex(7):61,00,00,00,00,00\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n\"mine\"=\"old\"\n"
            "\"ikM\"=dword:00000001\n\n");
}

TEST_F(RegistryTest, LeavesTheFileAloneWhenNothingChanged) {
  // The comment line and the short form dword:7 would give a rewrite away, because the writer puts
  // out eight digits.
  std::string original =
      "REGEDIT4\n; hand-written\n[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
      "\"ikHS\"=dword:7\n";
  WriteText(RegistryFile(), original);
  HKEY key = Create();
  SetDword(key, u"ikHS", 7);  // the same bytes again
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(RegistryFile()), original);
}

TEST_F(RegistryTest, AtomicWriteLeavesNoTemporaryFile) {
  // The first round makes the file and the next two replace it, so both ways of writing are
  // checked for leftovers.
  for (DWORD round = 0; round < 3; ++round) {
    HKEY key = Create();
    SetDword(key, u"round", round);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }
  EXPECT_THAT(FolderEntries(), ElementsAre("registry.reg"));
}

TEST_F(RegistryTest, FailedWriteKeepsTheOldFile) {
  HKEY key = Create();
  SetDword(key, u"ikHS", 5);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  std::string before = ReadText(RegistryFile());

  key = Create();
  // In hex form each byte takes at least two characters, so this value needs over 128 KiB of text,
  // far beyond the limit of the old size plus 16 bytes set below.
  std::vector<BYTE> big(64 * 1024, 0xAB);
  ASSERT_EQ(RegSetValueExW(key, u"big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())),
            ERROR_SUCCESS);
  {
    std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    ScopedFileSizeLimit limit(before.size() + 16);
    // The set succeeded in memory; the write error shows up only here, so callers have to check
    // the result of the close.
    EXPECT_EQ(RegCloseKey(key), ERROR_CANTWRITE);
  }
  EXPECT_EQ(ReadText(RegistryFile()), before);
  EXPECT_THAT(FolderEntries(), ElementsAre("registry.reg"));
}

TEST_F(RegistryTest, DeviceFolderThatCannotExistFailsTheCreate) {
  WriteText(Folder() / "plain-file", "x");
  ScopedEnvironment device("VORNIK_DEVICE_DIR", (Folder() / "plain-file" / "device").c_str());
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_NE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
  // The failed create must not have replaced or emptied the file that stands in the way.
  EXPECT_EQ(ReadText(Folder() / "plain-file"), "x");
}

struct DamagedFileCase {
  const char* label;
  LazyText text;                   // what registry.reg holds
  bool isFolder;                   // registry.reg is a folder: it cannot be read at all
  std::optional<DWORD> highScore;  // "ikHS" as read from the damaged file
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// struct's raw bytes.
void PrintTo(const DamagedFileCase& c, std::ostream* os) {
  *os << c.label;
}

class RegistryDamagedFile : public RegistryTest,
                            public ::testing::WithParamInterface<DamagedFileCase> {};

const std::string kStoredKey = "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n";

// Follows a damaged file through two sessions. The first reads what it can, then moves the old
// content aside under a dated name and writes a new file; the second must find that new file in
// order.
TEST_P(RegistryDamagedFile, IsKeptAsideBeforeTheFirstWriteAndWhatParsesIsUsed) {
  const DamagedFileCase& c = GetParam();
  const std::string text = c.text.Get();
  if (c.isFolder) {
    std::filesystem::create_directory(RegistryFile());
    // The file inside shows later that the folder was moved as a whole, with its content.
    WriteText(RegistryFile() / "inside", text);
  } else {
    WriteText(RegistryFile(), text);
  }
  HKEY key = Create();
  ASSERT_NE(key, nullptr);
  std::optional<std::vector<BYTE>> highScore = Query(key, u"ikHS");
  if (c.highScore) {
    // Only the lowest byte is compared with the case's number, so the numbers in the cases have to
    // stay below 256.
    EXPECT_EQ(highScore, (std::vector<BYTE>{static_cast<BYTE>(*c.highScore), 0, 0, 0}));
  } else {
    EXPECT_EQ(highScore, std::nullopt);
  }
  // A real change is needed here: without one the close leaves even a damaged file where it is.
  SetDword(key, u"ikM", 1);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  std::string said = ::testing::internal::GetCapturedStderr();

  std::vector<std::string> entries = FolderEntries();
  ASSERT_EQ(entries.size(), 2u);
  // The order of the two entries is not relied on; whichever is not registry.reg is the copy put
  // aside.
  std::string aside = entries[0] == "registry.reg" ? entries[1] : entries[0];
  EXPECT_THAT(aside, ::testing::MatchesRegex("registry\\.reg\\.damaged-[0-9]{8}T[0-9]{6}Z"));
  if (c.isFolder) {
    EXPECT_EQ(ReadText(Folder() / aside / "inside"), text);
  } else {
    EXPECT_EQ(ReadText(Folder() / aside), text);
  }
  EXPECT_THAT(said, HasSubstr(aside));
  std::string written = ReadText(RegistryFile());
  EXPECT_THAT(written, HasSubstr("\"ikM\"=dword:00000001\n"));
  if (c.highScore) {
    EXPECT_THAT(written, HasSubstr("\"ikHS\"=dword:"));
  }

  // The new file is complete: the next write replaces it in place and says nothing.
  key = Create();
  // The value goes from 1 to 0, so this close has something to write. Another 1 would skip the
  // write and prove nothing.
  SetDword(key, u"ikM", 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(FolderEntries().size(), 2u);
}

// The binary case passes its length of 10 because the text ends in zero bytes, which a plain
// literal would drop. Where a number is given, the value stands before or apart from the damage
// and must still be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDamagedFile,
    ::testing::Values(
        DamagedFileCase{"noHeader", kStoredKey + "\"ikHS\"=dword:00000007\n", false, 7},
        DamagedFileCase{"lineThatDoesNotParse",
                        "REGEDIT4\n" + kStoredKey + "\"ikHS\"=dword:00000009\n\"ikSG\"=dwo\n",
                        false, 9},
        DamagedFileCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, std::nullopt},
        DamagedFileCase{"unreadable", "REGEDIT4\n", true, std::nullopt},
        DamagedFileCase{"overTheSizeLimit", +[] {
                          // Built only when the test asks for it, so the large text is not held in
                          // the parameter list. The filler alone equals the size limit, so the
                          // lines before it push the file over, yet the value at the front is
                          // still read as 4.
                          return "REGEDIT4\n" + kStoredKey + "\"ikHS\"=dword:00000004\n" +
                                 std::string(kRegistryMaxFileBytes, ';');
                        },
                        false, 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegistryTest, DamagedFileIsLeftAloneWhileNothingChanges) {
  std::string damaged = "REGEDIT4\n" + kStoredKey + "\"ikHS\"=dword:00000007\ngarbage\n";
  WriteText(RegistryFile(), damaged);
  HKEY key = Create();
  SetDword(key, u"ikHS", 7);  // the value it already had
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_THAT(FolderEntries(), ElementsAre("registry.reg"));
  EXPECT_EQ(ReadText(RegistryFile()), damaged);
}

TEST_F(RegistryTest, RejectsBadHandlesAndNames) {
  HKEY key = Create();
  BYTE one = 1;
  EXPECT_EQ(RegSetValueExW(key, u"line\nbreak", 0, REG_BINARY, &one, 1), ERROR_INVALID_PARAMETER);
  // The count is one over the limit while the pointer leads to a single byte, so the call has to
  // refuse by the count before it reads any data.
  EXPECT_EQ(RegSetValueExW(key, u"big", 0, REG_BINARY, &one, kRegistryMaxValueBytes + 1),
            ERROR_INVALID_PARAMETER);
  HKEY other = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Bad\x0001Name", 0, nullptr, 0, 0, nullptr, &other,
                            nullptr),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A closed handle must be recognised as such by every later call, here a second close and a set.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);  // closed twice
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, &one, 1), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ThreadsWritingAtOnceAllLand) {
  constexpr int kThreads = 4;
  constexpr int kValues = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int v = 0; v < kValues; ++v) {
        // Each value gets its own create and close, so 200 sessions overlap across the four
        // threads. If one session wrote back a state read before another's close, that other value
        // would be missing below.
        HKEY key = Create();
        char narrow[32];
        std::snprintf(narrow, sizeof narrow, "t%dv%d", t, v);
        std::u16string name(narrow, narrow + std::strlen(narrow));
        SetDword(key, name.c_str(), static_cast<DWORD>(v));
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::string text = ReadText(RegistryFile());
  for (int t = 0; t < kThreads; ++t) {
    for (int v = 0; v < kValues; ++v) {
      char line[64];
      // Every value is looked for with its own number, so t2v49 must appear as dword:00000031.
      std::snprintf(line, sizeof line, "\"t%dv%d\"=dword:%08x\n", t, v, v);
      EXPECT_THAT(text, HasSubstr(line));
    }
  }
}

}  // namespace
