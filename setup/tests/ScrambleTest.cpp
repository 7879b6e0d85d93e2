/*
 * Checks the scrambled file format and the setup data reader built on it. WriteScrambled produces
 * files through TEncodedStream, and the tests then look at the raw bytes, read them back through
 * the stream, or load them as an ini. The format adds a repeating key to the bytes, and reading in
 * one call matters for getting the text back. The remaining tests cover what loading must refuse
 * (missing, irregular or oversized files) and that it leaves no plain copy on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "FifoGuard.h"
#include "core/SetupError.h"
#include "core/uScramble.h"

namespace {

class ScrambleFileTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  QByteArray RawBytes(const QString& path) const {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // The stream is closed when this returns, so callers can open the file straight away.
  void WriteScrambled(const QString& path, const QByteArray& plain) {
    TEncodedStream stream(path, QIODevice::WriteOnly | QIODevice::Truncate);
    ASSERT_EQ(stream.Write(plain.constData(), plain.size()), plain.size());
  }

  QTemporaryDir dir_;
};

TEST_F(ScrambleFileTest, KeyRepeatsEvery241Bytes) {
  // A zero byte plus a key byte is the key byte itself, so the file shows the key as it is
  // applied. 300 bytes are enough to pass the repeat at 241.
  const QByteArray zeros(300, '\0');
  WriteScrambled(PathOf("data"), zeros);
  const QByteArray raw = RawBytes(PathOf("data"));
  ASSERT_EQ(raw.size(), 300);
  EXPECT_EQ(raw[0], kScrambleKey[0]);
  EXPECT_EQ(raw[240], kScrambleKey[240]);
  EXPECT_EQ(raw[241], raw[0]);
  EXPECT_EQ(raw[242], raw[1]);
  EXPECT_NE(raw[241], kScrambleKey[241]) << "the 242nd key character must never take part";
}

TEST_F(ScrambleFileTest, BytesWrapAround256) {
  const QByteArray plain(1, '\xFF');
  WriteScrambled(PathOf("data"), plain);
  // The sum is taken unsigned and cut to a byte: a key byte of 65 would give 320 % 256 = 64.
  // Without the cast a negative char would change the arithmetic.
  const auto expected =
      static_cast<char>((0xFF + static_cast<unsigned char>(kScrambleKey[0])) % 256);
  EXPECT_EQ(RawBytes(PathOf("data")), QByteArray(1, expected));
}

TEST_F(ScrambleFileTest, OneReadGivesThePlainTextBackTwoReadsDoNot) {
  QByteArray plain;
  for (int i = 0; i < 400; ++i) plain.append(static_cast<char>('a' + i % 26));
  WriteScrambled(PathOf("data"), plain);

  TEncodedStream whole(PathOf("data"), QIODevice::ReadOnly);
  QByteArray once(plain.size(), '\0');
  EXPECT_EQ(whole.Read(once.data(), once.size()), plain.size());
  EXPECT_EQ(once, plain);

  TEncodedStream pieces(PathOf("data"), QIODevice::ReadOnly);
  QByteArray twice(plain.size(), '\0');
  EXPECT_EQ(pieces.Read(twice.data(), 100), 100);
  // The request is larger than the 300 bytes left, and the count returned is what was there. These
  // bytes do not come out as the plain text, so scrambled data has to be read in a single call.
  EXPECT_EQ(pieces.Read(twice.data() + 100, 1000), plain.size() - 100);
  EXPECT_EQ(twice.first(100), plain.first(100));
  EXPECT_NE(twice.sliced(100), plain.sliced(100));
}

TEST_F(ScrambleFileTest, EmptyFileOpensWithoutSections) {
  WriteScrambled(PathOf("empty"), QByteArray());
  const TScrambeledMemIniFile setupData(PathOf("empty"));
  // The old entry shows that ReadSections clears the list it is given instead of adding to it.
  QStringList sections{"stale"};
  setupData.ReadSections(sections);
  EXPECT_TRUE(sections.isEmpty());
}

// Everything in `folder` and below it, with the contents of the files.
QStringList EntriesWithContents(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString path = it.next();
    QFile file(path);
    // A folder cannot be opened as a file, so it is listed with empty contents; its name alone is
    // enough to fail a comparison with an empty list.
    QString contents = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : "";
    found << path + ": " + contents;
  }
  return found;
}

TEST_F(ScrambleFileTest, LoadsScrambledIniAndWritesNoPlainCopy) {
  WriteScrambled(PathOf("setup.dat"), "[General]\r\nAppName=Vornik\r\nStyle=1\r\n");
  // The temporary folder is where a plain copy would go: give the load one of its own to watch.
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  // Puts TMPDIR back in the destructor, so the variable is restored even when an ASSERT leaves the
  // test early. Both members take the old state before the body changes it.
  struct TemporaryFolderOverride {
    explicit TemporaryFolderOverride(const QString& path)
        : wasSet(qEnvironmentVariableIsSet("TMPDIR")), old(qgetenv("TMPDIR")) {
      qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~TemporaryFolderOverride() { wasSet ? qputenv("TMPDIR", old) : qunsetenv("TMPDIR"); }
    bool wasSet;
    QByteArray old;
  } override(temporary.path());
  // Proves that the override took effect; otherwise the empty listings below would be watching the
  // wrong folder.
  ASSERT_EQ(QDir::tempPath(), QDir(temporary.path()).canonicalPath());
  {
    // The inner scope destroys the reader before the second look, so a file written during
    // clean-up is noticed too.
    const TScrambeledMemIniFile setupData(PathOf("setup.dat"));
    EXPECT_EQ(setupData.ReadString(u"general", u"APPNAME", "x"), "Vornik");
    EXPECT_EQ(setupData.ReadInteger(u"General", u"Style", 0), 1);
    EXPECT_EQ(EntriesWithContents(temporary.path()), QStringList{}) << "while loaded";
  }
  EXPECT_EQ(EntriesWithContents(temporary.path()), QStringList{}) << "after use";
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"setup.dat"});
}

TEST_F(ScrambleFileTest, MissingFileRaisesOpenErrorNamingIt) {
  try {
    TScrambeledMemIniFile setupData(PathOf("missing.dat"));
    FAIL() << "no error for a missing file";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().startsWith("Cannot open file \"")) << error.what();
    EXPECT_TRUE(error.Message().contains(PathOf("missing.dat"))) << error.what();
  }
}

// Setup data that is not a regular file is refused at once with the open error naming it.
TEST_F(ScrambleFileTest, AnythingButARegularFileRaisesOpenErrorNamingIt) {
  // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to check
  // the kind of file without waiting. The guard reports at the end whether a reader got stuck.
  const FifoGuard fifo(PathOf("fifo.dat"));
  ASSERT_TRUE(fifo.Made());
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.dat"));
  for (const QString& path :
       {PathOf("fifo.dat"), PathOf("folder.dat"), QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    try {
      TScrambeledMemIniFile setupData(path);
      ADD_FAILURE() << "it was loaded";
    } catch (const ESetupError& error) {
      EXPECT_EQ(error.Message(),
                QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(path));
    }
  }
  EXPECT_FALSE(fifo.ReaderWaited());
}

// The size is checked before a buffer of that size is made: a sparse file of gigabytes costs
// nothing to make and must cost nothing to refuse.
TEST_F(ScrambleFileTest, FileLargerThanTheCapIsRefusedNamingIt) {
  // One byte over the cap tests the boundary. 8 GB is also beyond 32 bits, so a size cut to 32
  // bits would become 0 and slip under the cap; the 64-bit first factor keeps the product itself
  // from overflowing.
  for (const std::int64_t size : {kMaxSetupDataBytes + 1, std::int64_t{8} * 1024 * 1024 * 1024}) {
    SCOPED_TRACE(size);
    const QString path = PathOf("huge.dat");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      if (!file.resize(size)) GTEST_SKIP() << "no sparse file of " << size << " bytes here";
    }
    try {
      TScrambeledMemIniFile setupData(path);
      ADD_FAILURE() << "the file was loaded";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(error.Message().contains(path)) << error.what();
      EXPECT_TRUE(error.Message().contains("16 MB")) << error.what();
    }
  }
}

TEST_F(ScrambleFileTest, ZeroByteEndsTheText) {
  QByteArray plain("[A]\nx=1\n");
  // The zero is appended separately because a QByteArray built from a literal stops at the first
  // zero. Section B is well formed and is missing only because the text ends before it.
  plain.append('\0').append("[B]\ny=2\n");
  WriteScrambled(PathOf("data"), plain);
  const TScrambeledMemIniFile setupData(PathOf("data"));
  QStringList sections;
  setupData.ReadSections(sections);
  EXPECT_EQ(sections, QStringList{"A"});
}

}  // namespace
