/*
 * Exercises ReadWholeFile and ReadWholeFileIfPresent on real files in a temporary folder.
 * Successful reads are compared by content or size, and refusals by exception type and, mostly, by
 * message. Sizes sit exactly at a cap or one byte over it, so a shifted limit shows up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FifoGuard.h"
#include "core/SetupError.h"
#include "core/WholeFile.h"

namespace {

class WholeFileTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  // A failed ASSERT here leaves only this helper, and the calling test goes on. The file is closed
  // on return, so the bytes are written out before a test reads them.
  void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // GoogleTest builds a new fixture for each test, so files never carry over from one test to
  // another; the folder is deleted with it.
  QTemporaryDir dir_;
};

TEST_F(WholeFileTest, ReadsEveryByte) {
  // That is 196625 bytes: three blocks of 64 KB and a short rest of 17.
  QByteArray pieces(3 * 64 * 1024 + 17, '\0');
  // The values repeat every 251 bytes, which does not divide 64 KB, so a 64 KB block lost, doubled
  // or swapped changes the result.
  for (qsizetype i = 0; i < pieces.size(); ++i) pieces[i] = static_cast<char>(i * 31 % 251);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"empty", QByteArray()},
               {"one byte", QByteArray("x")},
               {"with zero bytes", QByteArray("a\0b\0", 4)},
               {"several read pieces", pieces}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(PathOf(c.name), c.bytes);
    EXPECT_EQ(ReadWholeFile(PathOf(c.name)), c.bytes);
  }
}

TEST_F(WholeFileTest, MissingFileNamesIt) {
  try {
    ReadWholeFile(PathOf("missing.txt"));
    FAIL() << "a missing file was read";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().startsWith("Cannot open file \"")) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains("missing.txt")) << error.Message().toStdString();
  }
}

// A file over the cap is refused with its name before reading: a sparse file of the size costs
// nothing to make and must cost nothing to refuse.
TEST_F(WholeFileTest, RefusesMoreThanTheCap) {
  const QString sparse = PathOf("huge.jpg");
  {
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing data; the inner block then closes the file before the read.
    ASSERT_TRUE(file.resize(kMaxWholeFileBytes + 1));
  }
  try {
    ReadWholeFile(sparse);
    ADD_FAILURE() << "more than the cap was read";
  } catch (const EFileTooLarge& error) {
    EXPECT_TRUE(error.Message().contains(sparse)) << error.Message().toStdString();
    EXPECT_TRUE(
        error.Message().contains(QString::number(kMaxWholeFileBytes / (1024 * 1024)) + " MB"))
        << error.Message().toStdString();
  }
}

// Each reader has a cap of its own, and says it in the unit that fits.
TEST_F(WholeFileTest, RefusesMoreThanTheCallersCap) {
  // The first three rows are one byte over their cap, the last two exactly at it. A cap of 65536
  // is reported as "64 KB", while 10 is no whole number of KB and stays in bytes. A cap of zero
  // still admits an empty file.
  const struct {
    qint64 cap;
    qint64 size;
    const char* said;  // nullptr: the file is read
  } cases[] = {{64 * 1024, 64 * 1024 + 1, "64 KB"},
               {1024 * 1024, 1024 * 1024 + 1, "1 MB"},
               {10, 11, "10 bytes"},
               {10, 10, nullptr},
               {0, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const QString path = PathOf(QStringLiteral("file-%1").arg(c.size));
    Write(path, QByteArray(static_cast<qsizetype>(c.size), 'x'));
    try {
      const QByteArray bytes = ReadWholeFile(path, c.cap);
      // Compares the pointer, not the text: a row that expects a refusal fails here if the read
      // succeeds.
      EXPECT_EQ(c.said, nullptr) << "more than the cap was read";
      EXPECT_EQ(bytes.size(), c.size);
    } catch (const EFileTooLarge& error) {
      ASSERT_NE(c.said, nullptr) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(path)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(
          QStringLiteral("than the %1 the setup reads").arg(QString::fromLatin1(c.said))))
          << error.Message().toStdString();
    }
  }
}

// A folder, a FIFO without a writer and a device without end are refused at once, with
// the file's name, and nothing of them is read.
TEST_F(WholeFileTest, RefusesAnythingButARegularFile) {
  const FifoGuard fifo(PathOf("fifo.txt"));
  ASSERT_TRUE(fifo.Made());
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.txt"));
  QStringList paths{PathOf("fifo.txt"), PathOf("folder.txt")};
  // Added only where the system has it.
  if (QFile::exists("/dev/zero")) paths << QStringLiteral("/dev/zero");
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    // The message must be the same under both caps, so the refusal depends on the kind of file and
    // not on a size limit.
    for (const qint64 cap : {kMaxWholeFileBytes, qint64{4096}}) {
      try {
        ReadWholeFile(path, cap);
        ADD_FAILURE() << "it was read";
      } catch (const ESetupError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open file \"%1\". It is not a regular "
                                                  "file.")
                                       .arg(path));
      }
    }
  }
  // Opening a FIFO for reading normally blocks until a writer comes, so the right message alone
  // would not prove a prompt refusal. Asked after the loop, this covers both caps.
  EXPECT_FALSE(fifo.ReaderWaited());
}

TEST_F(WholeFileTest, OnlyAMissingFileIsAbsent) {
  EXPECT_EQ(ReadWholeFileIfPresent(PathOf("missing.ini"), 100), std::nullopt);
  Write(PathOf("present.ini"), "[A]\n");
  // An empty optional never equals a value, so this also checks that the file was found.
  EXPECT_EQ(ReadWholeFileIfPresent(PathOf("present.ini"), 100), QByteArray("[A]\n"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
  // The folder exists, so it must raise an error and not pass for absent.
  EXPECT_THROW(ReadWholeFileIfPresent(PathOf("folder.ini"), 100), ESetupError);
  Write(PathOf("large.ini"), QByteArray(101, ';'));
  EXPECT_THROW(ReadWholeFileIfPresent(PathOf("large.ini"), 100), EFileTooLarge);
}

TEST_F(WholeFileTest, ReadsAFileOfExactlyTheCap) {
  const QString path = PathOf("large.txt");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxWholeFileBytes));
    // Only the last byte is written and the rest reads as zeros, so finding 'z' at the end shows
    // that the read got there.
    ASSERT_TRUE(file.seek(kMaxWholeFileBytes - 1));
    ASSERT_TRUE(file.putChar('z'));
  }
  const QByteArray bytes = ReadWholeFile(path);
  // Must be an ASSERT, since back() on an empty array is undefined.
  ASSERT_EQ(bytes.size(), kMaxWholeFileBytes);
  EXPECT_EQ(bytes.back(), 'z');
}

}  // namespace
