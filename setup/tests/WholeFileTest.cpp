#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/SetupError.h"
#include "core/WholeFile.h"

namespace {

class WholeFileTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
};

TEST_F(WholeFileTest, ReadsEveryByte) {
  QByteArray pieces(3 * 64 * 1024 + 17, '\0');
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

// A file over the cap is refused with its name, whether the file system tells its size (a sparse
// file, refused before reading) or not (a device without end, refused once the cap is passed).
TEST_F(WholeFileTest, RefusesMoreThanTheCap) {
  const QString sparse = PathOf("huge.jpg");
  {
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxWholeFileBytes + 1));
  }
  QStringList paths{sparse};
  if (QFile::exists("/dev/zero")) paths << QStringLiteral("/dev/zero");
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    try {
      ReadWholeFile(path);
      ADD_FAILURE() << "more than the cap was read";
    } catch (const ESetupError& error) {
      EXPECT_TRUE(error.Message().contains(path)) << error.Message().toStdString();
      EXPECT_TRUE(
          error.Message().contains(QString::number(kMaxWholeFileBytes / (1024 * 1024)) + " MB"))
          << error.Message().toStdString();
    }
  }
}

TEST_F(WholeFileTest, ReadsAFileOfExactlyTheCap) {
  const QString path = PathOf("large.txt");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxWholeFileBytes));
    ASSERT_TRUE(file.seek(kMaxWholeFileBytes - 1));
    ASSERT_TRUE(file.putChar('z'));
  }
  const QByteArray bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), kMaxWholeFileBytes);
  EXPECT_EQ(bytes.back(), 'z');
}

}  // namespace
