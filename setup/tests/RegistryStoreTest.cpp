/*
 * Checks the key and value store against real files in a temporary folder that is new for each
 * test. Values go in and out through RegistryStore, while ReadAll and WriteAll work on the raw
 * bytes, so the tests can plant foreign or damaged contents and see what a write leaves on disk.
 * The cases cover key spelling, preservation of other entries, errors raised as ESetupError, and
 * replacement of the file as a whole. The last suite needs no file: it changes two environment
 * variables and checks the default path derived from them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "core/AppManagerKey.h"
#include "core/RegistryStore.h"
#include "core/SetupError.h"

namespace {

// Uses EXPECT because ASSERT returns without a value and so works only in void functions; a file
// that does not open gives a failure and empty bytes.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed when
// the helper returns, so the bytes are on disk before a store reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class RegistryStoreTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works with paths in a folder
  // that was not made.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString PathIn(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

// One round trip: the value is written under one spelling of the key and read under another.
struct SpellingCase {
  const char* name;
  const char16_t* writtenAs;
  const char16_t* readAs;
  const char16_t* value;
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay beside the struct.
// It makes a failure show the case name.
void PrintTo(const SpellingCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the temporary folder from the fixture and the parameter from the interface; TestWithParam
// would bring in a second testing::Test base.
class RegistryStoreSpellingTest : public RegistryStoreTest,
                                  public testing::WithParamInterface<SpellingCase> {};

TEST_P(RegistryStoreSpellingTest, ReadsBackWhatWasWrittenUnderAnySpelling) {
  const auto& param = GetParam();
  // Neither folder exists yet, so the write has to create both levels before it can create the
  // file.
  const QString path = PathIn(QStringLiteral("nested/folder/registry"));
  RegistryStore(path).WriteDefaultValue(QString::fromUtf16(param.writtenAs),
                                        QString::fromUtf16(param.value));
  // A fresh store reads the file, not a cache.
  EXPECT_EQ(RegistryStore(path).ReadDefaultValue(QString::fromUtf16(param.readAs)),
            QString::fromUtf16(param.value));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryStoreSpellingTest,
    testing::Values(
        SpellingCase{"SameSpelling", u"\\Software\\A\\B", u"\\Software\\A\\B", u"/opt/x"},
        SpellingCase{"LeadingBackslashOptional", u"Software\\A\\B", u"\\Software\\A\\B", u"v"},
        SpellingCase{"CaseInsensitive", u"\\Software\\App Paths\\CEAPPMGR.EXE",
                     u"software\\app paths\\ceappmgr.exe", u"/home/u/bin/appmanager"},
        SpellingCase{"EmptyValue", u"\\K", u"\\k", u""},
        SpellingCase{"AwkwardText", u"\\K", u"\\K",
                     u"line one\nline \"two\" \\ tab\t= [x] \u00FC\u20AC\U0001F40D"}));

TEST_F(RegistryStoreTest, MissingFileHasNoValuesAndRemovingCreatesNothing) {
  const QString path = PathIn(QStringLiteral("absent/registry"));
  RegistryStore store(path);
  // A missing file counts as an empty store, not as an error; nullopt also keeps "no value" apart
  // from the empty text of the EmptyValue case.
  EXPECT_EQ(store.ReadDefaultValue(kAppManagerKey), std::nullopt);
  EXPECT_FALSE(store.RemoveDefaultValue(kAppManagerKey));
  EXPECT_FALSE(QFile::exists(path));
  // The parent folder is checked as well, because a removal that prepared the folder before
  // looking for the key would leave it behind.
  EXPECT_FALSE(QDir(PathIn(QStringLiteral("absent"))).exists());
}

TEST_F(RegistryStoreTest, WritingAndRemovingKeepEveryOtherKey) {
  const QString path = PathIn(QStringLiteral("registry"));
  // An entry written by someone else, in a shape this store does not use itself.
  WriteAll(path, R"({"\\Software\\Other": {"Version": 3}, "Software\\Plain": "kept"})");
  RegistryStore store(path);
  store.WriteDefaultValue(kAppManagerKey, QStringLiteral("/first"));
  store.WriteDefaultValue(QStringLiteral("\\Software\\Second"), QStringLiteral("second"));
  // The lower-case spelling must hit the entry made two lines earlier and change only its value; a
  // second entry would show up in the counts at the end.
  store.WriteDefaultValue(kAppManagerKey.toLower(), QStringLiteral("/replaced"));
  // Found although both the case and the leading backslash differ. The second removal returns
  // false because the entry is gone by then.
  EXPECT_TRUE(store.RemoveDefaultValue(QStringLiteral("SOFTWARE\\SECOND")));
  EXPECT_FALSE(store.RemoveDefaultValue(QStringLiteral("\\Software\\Second")));

  EXPECT_EQ(store.ReadDefaultValue(kAppManagerKey), QStringLiteral("/replaced"));
  EXPECT_EQ(store.ReadDefaultValue(QStringLiteral("\\Software\\Second")), std::nullopt);
  // The file holds this key without the leading backslash, so the store has to normalise the keys
  // it reads and not just the ones it is given.
  EXPECT_EQ(store.ReadDefaultValue(QStringLiteral("\\Software\\Plain")), QStringLiteral("kept"));
  const QByteArray text = ReadAll(path);
  EXPECT_TRUE(text.contains(R"("Version": 3)")) << text.toStdString();
  // The key keeps the spelling it was created with; there is one entry for it.
  EXPECT_EQ(text.count("CEAPPMGR.EXE"), 1) << text.toStdString();
  EXPECT_EQ(text.count("ceappmgr.exe"), 0) << text.toStdString();
}

// The whole contents of a file that cannot be taken as a table of keys.
struct DamagedCase {
  const char* name;
  const char* contents;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistryStoreDamagedTest : public RegistryStoreTest,
                                 public testing::WithParamInterface<DamagedCase> {};

// All three operations run in turn on one store and one file, so an operation that quietly reset
// the file would make the next one succeed and fail the test.
TEST_P(RegistryStoreDamagedTest, ReportsTheFileAndLosesNothing) {
  const QString path = PathIn(QStringLiteral("registry"));
  const QByteArray contents = GetParam().contents;
  WriteAll(path, contents);
  RegistryStore store(path);
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and the braced list could not be deduced.
  for (const auto& action : {
           +[](RegistryStore& s) { (void)s.ReadDefaultValue(kAppManagerKey); },
           +[](RegistryStore& s) { s.WriteDefaultValue(kAppManagerKey, QStringLiteral("/x")); },
           +[](RegistryStore& s) { (void)s.RemoveDefaultValue(kAppManagerKey); },
       }) {
    try {
      action(store);
      ADD_FAILURE() << "no error for a damaged file";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(error.Message().contains(path)) << error.what();
      EXPECT_TRUE(error.Message().contains(QStringLiteral("damaged"))) << error.what();
    }
  }
  // The bytes must be identical, so even a write that failed may not have emptied or repaired the
  // file.
  EXPECT_EQ(ReadAll(path), contents);
}

// The cases fail at different stages: the first is not JSON, the second ends inside a string, and
// the third is valid JSON with an array where an object is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryStoreDamagedTest,
    testing::Values(DamagedCase{"NotJson", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n"},
                    DamagedCase{"Truncated", R"({"\\Software\\Microsoft\\Windows\\Curr)"},
                    DamagedCase{"NotATable", R"(["\\Software\\A", "value"])"}));

// Reading a value of another type is an error; writing the default value replaces it, as the
// registry does.
TEST_F(RegistryStoreTest, AValueThatIsNotTextCannotBeReadButCanBeReplaced) {
  const QString path = PathIn(QStringLiteral("registry"));
  // The number belongs to the key under test; the text entry beside it shows that the replacement
  // leaves its neighbours alone.
  WriteAll(path, R"({"\\Software\\K": 42, "\\Software\\Other": "kept"})");
  RegistryStore store(path);
  try {
    (void)store.ReadDefaultValue(QStringLiteral("\\Software\\K"));
    ADD_FAILURE() << "no error for a value that is not text";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("does not hold a text"))) << error.what();
  }
  store.WriteDefaultValue(QStringLiteral("\\Software\\K"), QStringLiteral("text"));
  EXPECT_EQ(store.ReadDefaultValue(QStringLiteral("\\Software\\K")), QStringLiteral("text"));
  EXPECT_EQ(store.ReadDefaultValue(QStringLiteral("\\Software\\Other")), QStringLiteral("kept"));
}

TEST_F(RegistryStoreTest, AFolderThatCannotBeCreatedIsAClearError) {
  const QString blocker = PathIn(QStringLiteral("blocker"));
  WriteAll(blocker, "a file, not a folder");
  // The parent of this path is a regular file, so no folder can be made there, whatever rights the
  // user has.
  RegistryStore store(blocker + QStringLiteral("/registry"));
  try {
    store.WriteDefaultValue(kAppManagerKey, QStringLiteral("/x"));
    ADD_FAILURE() << "no error for a folder that cannot be created";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("cannot be created"))) << error.what();
  }
  // Making room for the folder by deleting or overwriting the file in its way would be caught
  // here.
  EXPECT_EQ(ReadAll(blocker), QByteArray("a file, not a folder"));
}

TEST_F(RegistryStoreTest, AFolderInPlaceOfTheFileIsAClearError) {
  const QString path = PathIn(QStringLiteral("registry"));
  // Opening a folder for reading needs its own message, since the path exists and a plain "missing
  // file" answer would return no value instead of an error.
  ASSERT_TRUE(QDir().mkpath(path));
  RegistryStore store(path);
  try {
    (void)store.ReadDefaultValue(kAppManagerKey);
    ADD_FAILURE() << "no error for a folder";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(path)) << error.what();
    EXPECT_TRUE(error.Message().contains(QStringLiteral("folder"))) << error.what();
  }
}

TEST_F(RegistryStoreTest, AnUnreadableFileIsAClearError) {
  // Root reads a file whatever its mode bits say, so under root the expected error would not come.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const QString path = PathIn(QStringLiteral("registry"));
  WriteAll(path, "{}");
  // Mode 0 takes the read right from the owner too. The temporary folder can still be removed,
  // because deleting a file depends on the rights of its folder.
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
  try {
    (void)RegistryStore(path).ReadDefaultValue(kAppManagerKey);
    ADD_FAILURE() << "no error for an unreadable file";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("cannot be read"))) << error.what();
  }
}

TEST_F(RegistryStoreTest, MalformedKeyPathsAreRejected) {
  const QString path = PathIn(QStringLiteral("registry"));
  RegistryStore store(path);
  // Four shapes without a usable path: empty, a lone backslash, an empty part in the middle, and a
  // trailing backslash. A missing leading backslash is not among them, as it is allowed.
  for (const QString& key : {QString(), QStringLiteral("\\"), QStringLiteral("\\Software\\\\A"),
                             QStringLiteral("\\Software\\A\\")}) {
    EXPECT_THROW(store.WriteDefaultValue(key, QStringLiteral("v")), ESetupError)
        << key.toStdString();
    EXPECT_THROW((void)store.ReadDefaultValue(key), ESetupError) << key.toStdString();
  }
  // Keys are rejected before the file is touched, so even the failed writes leave none behind.
  EXPECT_FALSE(QFile::exists(path));
}

// A write goes to a new file that replaces the old one by renaming, so the old bytes are never
// touched: a second name (hard link) for the old file still shows them, and no partial or
// temporary file is left behind.
TEST_F(RegistryStoreTest, WritesReplaceTheFileWhole) {
  const QString path = PathIn(QStringLiteral("registry"));
  const QString oldName = PathIn(QStringLiteral("old-registry"));
  RegistryStore store(path);
  store.WriteDefaultValue(kAppManagerKey, QStringLiteral("/before"));
  const QByteArray before = ReadAll(path);
  // Both names now lead to the same file data. Writing in place would change what the old name
  // shows; renaming a new file over "registry" only moves that one name.
  ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(oldName).constData()), 0);

  store.WriteDefaultValue(kAppManagerKey, QStringLiteral("/after"));
  EXPECT_EQ(ReadAll(oldName), before);
  EXPECT_EQ(store.ReadDefaultValue(kAppManagerKey), QStringLiteral("/after"));

  ASSERT_TRUE(store.RemoveDefaultValue(kAppManagerKey));
  // The removal also went to a new file. Checking the old name again covers that second path
  // through the store.
  EXPECT_TRUE(ReadAll(oldName).contains("/before"));
  // QDir::Hidden is included so that a leftover temporary file with a leading dot is seen. The
  // store file itself stays, even after its value was removed.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("old-registry"), QStringLiteral("registry")}));
}

struct PathCase {
  const char* name;
  const char* setupRegistry;  // nullptr: unset
  const char* configHome;     // nullptr: unset
  const char* expected;       // "~" stands for the home folder
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

// The environment belongs to the whole process, so both variables are saved before and put back
// after each case; otherwise one case would leak into the next test.
class RegistryStorePathTest : public testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    savedRegistry_ = qgetenv("SETUP_REGISTRY");
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns empty bytes for an unset variable as well as for an empty one, so whether it
    // was set has to be kept separately.
    hadRegistry_ = qEnvironmentVariableIsSet("SETUP_REGISTRY");
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("SETUP_REGISTRY", hadRegistry_, savedRegistry_);
    Restore("XDG_CONFIG_HOME", hadConfig_, savedConfig_);
  }
  // A null value unsets the variable and "" sets it to empty. EmptyOverrideIgnored depends on that
  // difference.
  static void Set(const char* name, const char* value) {
    if (value) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }

 private:
  static void Restore(const char* name, bool had, const QByteArray& value) {
    if (had) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }
  QByteArray savedRegistry_, savedConfig_;
  bool hadRegistry_ = false, hadConfig_ = false;
};

TEST_P(RegistryStorePathTest, FollowsTheEnvironment) {
  const auto& param = GetParam();
  Set("SETUP_REGISTRY", param.setupRegistry);
  Set("XDG_CONFIG_HOME", param.configHome);
  QString expected = QString::fromUtf8(param.expected);
  // The home folder is known only at run time, so the table writes "~". DefaultPath has to return
  // the full path, not a tilde.
  expected.replace(QStringLiteral("~"), QDir::homePath());
  EXPECT_EQ(RegistryStore::DefaultPath(), expected);
}

// The override is used as it stands, while XDG_CONFIG_HOME gets "vornik-setup/registry" added. An
// empty override counts as unset, and a relative config home falls back to ~/.config as if it were
// not set.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryStorePathTest,
    testing::Values(PathCase{"OverrideWins", "/tmp/test-registry", "/cfg", "/tmp/test-registry"},
                    PathCase{"ConfigHome", nullptr, "/cfg", "/cfg/vornik-setup/registry"},
                    PathCase{"EmptyOverrideIgnored", "", "/cfg", "/cfg/vornik-setup/registry"},
                    PathCase{"Default", nullptr, nullptr, "~/.config/vornik-setup/registry"},
                    PathCase{"RelativeConfigHomeIgnored", nullptr, "rel",
                             "~/.config/vornik-setup/registry"}));

}  // namespace
