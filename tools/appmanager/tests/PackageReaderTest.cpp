/*
 * Checks how ReadPackageMembers picks the wanted members out of a cabinet and which packages it
 * refuses. Most tests build a good cabinet in memory, spoil one thing, write it to a temporary
 * folder through Package() and look for the reason in the text ErrorReading() returns. The checks
 * on member names and entry types are also called directly, which reaches cases a cabinet cannot
 * express. Size limits are tested at their edges, by real length and by stated size.
 */
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

#include "CabBuilder.h"
#include "PackageReader.h"
#include "core/SetupError.h"

namespace {

// These are the names of all members of GoodPackageMembers(), so an unchanged good package
// satisfies the list exactly.
const QStringList kWanted{QStringLiteral("vornik"), QStringLiteral("vornik.desktop"),
                          QStringLiteral("vornik-16.png"), QStringLiteral("vornik-32.png"),
                          QStringLiteral("vornik-48.png")};

class PackageReaderTest : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
  // folder.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Writes to the same path each time, so a second call replaces the package of the first. Finish
  // with one package before making the next.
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
  // The result is still keyed by the wanted spelling, "vornik.desktop", as the lookup below shows.
  members[1].name = "VORNIK.DESKTOP";  // cabinets come from systems that ignore case
  const auto found = ReadPackageMembers(Package(BuildCabinet(members)), kWanted);
  // Seven members go in and five come out: the two extra ones are passed over without an error.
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadPackageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadPackageCase& c, std::ostream* os) {
  *os << c.name;
}

// PackageReaderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadMembersTest : public PackageReaderTest,
                       public testing::WithParamInterface<BadPackageCase> {};

TEST_P(BadMembersTest, AreRefusedWithTheirReason) {
  const auto& param = GetParam();
  std::vector<CabMember> members;
  for (const auto& member : GoodPackageMembers()) {
    // Names are compared whole: dropping "vornik" leaves "vornik.desktop" and the icons in place.
    if (!param.dropped || member.name != param.dropped) members.push_back(member);
  }
  // The extra members follow the good ones, so the reader has to go on checking after it has met
  // everything it wants.
  members.insert(members.end(), param.extra.begin(), param.extra.end());
  const QString path = Package(BuildCabinet(members));
  const QString message = ErrorReading(path);
  EXPECT_TRUE(message.contains(path)) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(param.expectedReason))) << message.toStdString();
}

// Most of the bad names are not wanted ones, so names must be checked before unwanted members are
// skipped. Backslashes count as separators: "icons\..\..\x" goes into icons, back out, and then
// above the folder. "C:x.exe" has no separator at all and is caught by its drive letter.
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

// Two dots matter only as a complete step: "a..b" and "..hidden" pass, while "a/../b" is refused
// even though it would end inside the folder. U+007F is a control character above the space, so a
// test for codes below 0x20 alone would let it through.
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
    // The function returns a reason or nothing, so a safe name is one without a value.
    EXPECT_EQ(!UnsafeMemberNameReason(QString::fromUtf16(c.name)).has_value(), c.safe)
        << QString::fromUtf16(c.name).toStdString();
  }
}

// Cabinets cannot hold links, but the check does not rely on that.
TEST(MemberTypeTest, OnlyPlainFilesPass) {
  // The entry comes from libarchive and has to go back through its own free function, not delete.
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
  // The temporary that owns the entry lives until the end of the full expression, so the raw
  // pointer stays valid throughout the call.
  EXPECT_FALSE(NotPlainFileReason(make(AE_IFREG, nullptr, nullptr).get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFLNK, "/etc/passwd", nullptr).get()).has_value());
  // A hard link can carry the type of a regular file, as here, so looking at the type alone would
  // let it pass.
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFREG, nullptr, "other").get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFDIR, nullptr, nullptr).get()).has_value());
  EXPECT_TRUE(NotPlainFileReason(make(AE_IFCHR, nullptr, nullptr).get()).has_value());
}

TEST_F(PackageReaderTest, BrokenPackagesAreClearErrors) {
  const QByteArray good = BuildCabinet(GoodPackageMembers());
  QByteArray badChecksum = good;
  // The first data block's checksum field: a wrong non-zero checksum.
  const qsizetype firstBlock = qFromLittleEndian<quint32>(good.constData() + 36);
  // Overwrites the lowest byte of the checksum. A cabinet may use zero to say that no checksum is
  // given, so a zero here would not make the reader compare anything.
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
    // Only the opening sentence and the path are fixed; the reason after the colon may vary with
    // how the reading failed.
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
  // The folder exists, so it must be told apart from a missing package although neither can be
  // read.
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(ErrorReading(folder).contains(QStringLiteral("not a file")));
}

// The package file must be a regular file no larger than a package needs; its members may not say
// they hold more than that together, not even those skipped.
TEST_F(PackageReaderTest, APackageIsARegularFileOfBoundedSize) {
  const QString fifo = dir_.filePath(QStringLiteral("fifo.cab"));
  // Nothing ever writes to this pipe, so a plain blocking open would wait forever: a reader that
  // opens first and checks later hangs the test instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = dir_.filePath(QStringLiteral("device.cab"));
  // A symbolic link to a device that never runs out of bytes. What counts is the link's target,
  // and reading until the end would not finish.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  const QString sparse = dir_.filePath(QStringLiteral("sparse.cab"));
  {
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length to one byte over the limit without writing any data. The braces close the
    // file before it is read as a package.
    ASSERT_TRUE(file.resize(kMaxPackageBytes + 1));
  }
  // A member that is skipped is unpacked all the same, to reach the next one.
  auto members = GoodPackageMembers();
  // Placed first so that index 0 in DeclareMemberSize means the skipped member. Its stated size
  // alone exceeds the limit for all members together, although none of its bytes are wanted.
  members.insert(members.begin(), {"README.txt", "skipped"});
  QByteArray declaring = BuildCabinet(members);
  DeclareMemberSize(declaring, 0, static_cast<quint32>(kMaxPackageBytes + 1));
  const struct {
    const char* name;
    QString path;
    const char* expected;
  } cases[] = {
      {"Fifo", fifo, "it is not a file"},
      {"Device", device, "it is not a file"},
      {"TooLarge", sparse, "it is larger than 80 MB"},
      {"MembersSayTooMuch", Package(declaring), "its members hold more than 80 MB together"},
  };
  for (const auto& c : cases) {
    const QString message = ErrorReading(c.path);
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
        << c.name << ": " << message.toStdString();
  }
}

// A wanted member is never unpacked past its cap; one that says it is larger is refused unread.
TEST_F(PackageReaderTest, EachMemberIsReadUpToItsCap) {
  // Caps only the menu entry; the program keeps the default limit of WantedMember.
  const auto wanted = [](qint64 entryCap) {
    std::vector<WantedMember> members(2);
    members[0].name = QStringLiteral("vornik");
    members[1].name = QStringLiteral("vornik.desktop");
    members[1].maxBytes = entryCap;
    return members;
  };
  const QByteArray entry = GoodPackageMembers()[1].data;
  const QString path = Package(BuildCabinet(GoodPackageMembers()));
  // The cap is inclusive: a member of exactly that many bytes is read, and the same member with a
  // cap one byte lower is refused below.
  EXPECT_EQ(ReadPackageMembers(path, wanted(entry.size())).at(QStringLiteral("vornik.desktop")),
            entry);
  try {
    ReadPackageMembers(path, wanted(entry.size() - 1));
    ADD_FAILURE() << "a member larger than its cap was read";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("\"vornik.desktop\" is larger than")))
        << error.what();
  }
  // A program handed over in pieces is not kept, and comes whole.
  std::vector<WantedMember> streamed = wanted(kMaxPackageMemberBytes);
  QByteArray program;
  // Pieces are appended in the order they arrive, so the comparison below fails if one is lost,
  // repeated or out of order.
  streamed[0].sink = [&](const char* data, qsizetype size) { program.append(data, size); };
  const auto found = ReadPackageMembers(path, streamed);
  EXPECT_EQ(program, GoodPackageMembers()[0].data);
  // The program keeps its key in the result, but with empty bytes, since its data went to the
  // sink.
  EXPECT_TRUE(found.at(QStringLiteral("vornik")).isEmpty());
  QByteArray declaring = BuildCabinet(GoodPackageMembers());
  // The real data is small, so only the stated size can bring about this refusal. ErrorReading()
  // passes plain names, which shows that the 64 MB limit holds without a cap being set.
  DeclareMemberSize(declaring, 0, static_cast<quint32>(kMaxPackageMemberBytes + 1));
  EXPECT_TRUE(ErrorReading(Package(declaring))
                  .contains(QStringLiteral("the member \"vornik\" is larger than 64 MB")));
}

}  // namespace
