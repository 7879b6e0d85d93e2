#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

#include "CabBuilder.h"
#include "PackageReader.h"
#include "core/SetupError.h"

namespace {

const QStringList kWanted{QStringLiteral("vornik"), QStringLiteral("vornik.desktop"),
                          QStringLiteral("vornik-16.png"), QStringLiteral("vornik-32.png"),
                          QStringLiteral("vornik-48.png")};

class PackageReaderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Package(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("Vornik.cab"));
    WriteFile(path, bytes);
    return path;
  }
  // The message of the error reading `path` gives, or an empty text when there is none.
  static QString ErrorReading(const QString& path) {
    try {
      ReadPackageMembers(path, kWanted);
    } catch (const ESetupError& error) {
      return error.Message();
    }
    return {};
  }

  QTemporaryDir dir_;
};

TEST_F(PackageReaderTest, ReadsEveryWantedMemberAndSkipsOthers) {
  auto members = GoodPackageMembers();
  members.push_back({"README.txt", "not installed"});
  members.push_back({"docs/notes.txt", "nor this"});
  members[1].name = "VORNIK.DESKTOP";  // cabinets come from systems that ignore case
  const auto found = ReadPackageMembers(Package(BuildCabinet(members)), kWanted);
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found.at(QStringLiteral("vornik")), GoodPackageMembers()[0].data);
  EXPECT_EQ(found.at(QStringLiteral("vornik.desktop")), members[1].data);
  EXPECT_EQ(found.at(QStringLiteral("vornik-48.png")), IconPng(48));
}

struct BadPackageCase {
  const char* name;
  std::vector<CabMember> extra;  // added to a good package
  const char* dropped;           // member left out, or nullptr
  const char* expectedReason;
};

void PrintTo(const BadPackageCase& c, std::ostream* os) {
  *os << c.name;
}

class BadMembersTest : public PackageReaderTest,
                       public testing::WithParamInterface<BadPackageCase> {};

TEST_P(BadMembersTest, AreRefusedWithTheirReason) {
  const auto& param = GetParam();
  std::vector<CabMember> members;
  for (const auto& member : GoodPackageMembers()) {
    if (!param.dropped || member.name != param.dropped) members.push_back(member);
  }
  members.insert(members.end(), param.extra.begin(), param.extra.end());
  const QString path = Package(BuildCabinet(members));
  const QString message = ErrorReading(path);
  EXPECT_TRUE(message.contains(path)) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(param.expectedReason))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMembersTest,
    testing::Values(
        BadPackageCase{"ParentStep", {{"../vornik", "x"}}, nullptr, "leads out of its folder"},
        BadPackageCase{
            "ParentStepBackslash", {{"icons\\..\\..\\x", "x"}}, nullptr, "leads out of its folder"},
        BadPackageCase{"AbsolutePath", {{"/etc/profile.d/x.sh", "x"}}, nullptr, "absolute path"},
        BadPackageCase{"AbsoluteBackslash", {{"\\Windows\\x", "x"}}, nullptr, "absolute path"},
        BadPackageCase{"Drive", {{"C:x.exe", "x"}}, nullptr, "names a drive"},
        BadPackageCase{"ControlCharacter", {{"a\nb", "x"}}, nullptr, "control character"},
        BadPackageCase{"WantedTwice", {{"vornik-16.png", "again"}}, nullptr, "twice"},
        BadPackageCase{"MissingProgram", {}, "vornik", "does not hold \"vornik\""},
        BadPackageCase{"MissingIcon", {}, "vornik-32.png", "does not hold \"vornik-32.png\""}));

struct NameCase {
  const char16_t* name;
  bool safe;
};

TEST(MemberNameTest, SafeAndUnsafeNames) {
  const NameCase cases[] = {
      {u"vornik", true},  {u"icons/vornik.png", true},
      {u"a..b", true},    {u"..hidden", true},
      {u"", false},       {u"..", false},
      {u"a/../b", false}, {u"a\\..", false},
      {u"/x", false},     {u"\\x", false},
      {u"c:\\x", false},  {u"x\u007F", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!UnsafeMemberNameReason(QString::fromUtf16(c.name)).has_value(), c.safe)
        << QString::fromUtf16(c.name).toStdString();
  }
}

// Cabinets cannot hold links, but the check does not rely on that.
TEST(MemberTypeTest, OnlyPlainFilesPass) {
  struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
  };
  const auto make = [](mode_t type, const char* symlink, const char* hardlink) {
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), "vornik");
    archive_entry_set_filetype(entry.get(), type);
    if (symlink) archive_entry_set_symlink(entry.get(), symlink);
    if (hardlink) archive_entry_set_hardlink(entry.get(), hardlink);
    return entry;
  };
  EXPECT_FALSE(NotPlainFileReason(make(AE_IFREG, nullptr, nullptr).get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFLNK, "/etc/passwd", nullptr).get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFREG, nullptr, "other").get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFDIR, nullptr, nullptr).get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFCHR, nullptr, nullptr).get()).has_value());
}

TEST_F(PackageReaderTest, BrokenPackagesAreClearErrors) {
  const QByteArray good = BuildCabinet(GoodPackageMembers());
  QByteArray badChecksum = good;
  // The first data block's checksum field: a wrong non-zero checksum.
  const qsizetype firstBlock = qFromLittleEndian<quint32>(good.constData() + 36);
  badChecksum[firstBlock] = 0x5A;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"Empty", QByteArray()},
      {"NotACabinet", QByteArray("[Desktop Entry]\nExec=rm -rf ~\n")},
      {"CutInTheHeader", good.left(20)},
      {"CutInTheData", good.left(good.size() - 20000)},
      {"BadChecksum", badChecksum},
  };
  for (const auto& c : cases) {
    const QString path = Package(c.bytes);
    const QString message = ErrorReading(path);
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("The package \"%1\" cannot be installed: ").arg(path)))
        << c.name << ": " << message.toStdString();
  }
}

TEST_F(PackageReaderTest, MissingPackageOrFolderAreClearErrors) {
  const QString missing = dir_.filePath(QStringLiteral("absent.cab"));
  EXPECT_EQ(ErrorReading(missing),
            QStringLiteral("The package \"%1\" does not exist.").arg(missing));
  const QString folder = dir_.filePath(QStringLiteral("folder.cab"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(ErrorReading(folder).contains(QStringLiteral("not a file")));
}

}  // namespace
