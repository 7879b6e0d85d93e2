/*
 * Feeds the JPEG decoder and the side picture loader with pictures made in memory and checks
 * sizes, grey levels and error texts. Valid pictures come from libjpeg; costly ones are made from
 * them by changing the declared size or repeating the last scan, so that a tiny input claims a
 * great deal of work. Slots ending in _data fill a table, and Qt Test runs the slot of the same
 * name once for each row. Loader tests write their input to a temporary folder first, since the
 * loader takes a path.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdlib>
#include <optional>

#include "FifoGuard.h"
#include "JpegFixture.h"
#include "core/SetupError.h"
#include "platform/JpegImage.h"
#include "platform/SidePicture.h"

namespace {

// Rewrites the size in the frame header (baseline or progressive), leaving the data as it was.
QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height) {
  // The search starts behind the two bytes that open a JPEG. After the marker come two bytes of
  // length and one of sample precision, so the height is at offset 5 and the width at offset 7,
  // high byte first. A width of 8193 is written as 0x20 0x01.
  for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
  }
  // qFatal ends the program, so no value has to be returned here.
  qFatal("no frame header");
}

int ScanCount(const QByteArray& jpeg) {
  // A start of scan marker cannot turn up inside the coded data, because there an FF byte is
  // followed by a stuffed zero.
  return static_cast<int>(jpeg.count(QByteArray("\xFF\xDA")));
}

// A run-length coded BMP of 8 bits a pixel that declares `width` x `height` and ends at once.
QByteArray RunLengthBmp(int width, int height) {
  QByteArray info(40, '\0');
  qToLittleEndian<quint32>(40, info.data());
  qToLittleEndian<qint32>(width, info.data() + 4);
  qToLittleEndian<qint32>(height, info.data() + 8);
  // The number of colour planes, which is 1 in a BMP.
  qToLittleEndian<quint16>(1, info.data() + 12);
  qToLittleEndian<quint16>(8, info.data() + 14);
  qToLittleEndian<quint32>(1, info.data() + 16);  // BI_RLE8
  qToLittleEndian<quint32>(2, info.data() + 32);  // colours used
  // Two colours of four bytes, black and white. The length is passed because the data holds zeros,
  // at which a plain C string would end.
  const QByteArray palette("\0\0\0\0\xFF\xFF\xFF\0", 8);
  const QByteArray pixels("\0\1", 2);  // end of the bitmap
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  // The pixels start after the 14 byte file header, the 40 byte info header and 8 bytes of
  // palette, at 62. With the two bytes of pixel data the whole file is 64 bytes, whatever size it
  // declares.
  const auto offset = static_cast<quint32>(14 + info.size() + palette.size());
  qToLittleEndian<quint32>(offset + static_cast<quint32>(pixels.size()), file.data() + 2);
  qToLittleEndian<quint32>(offset, file.data() + 10);
  return file + info + palette + pixels;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed check leaves only this function; the calling test goes on with the failure recorded.
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class JpegImageTest : public QObject {
  Q_OBJECT

 private slots:
  void DecodesWhatLibjpegWrote_data() {
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline colour") << true << false;
    QTest::newRow("baseline grey") << false << false;
    QTest::newRow("progressive colour") << true << true;
    QTest::newRow("progressive grey") << false << true;
  }

  void DecodesWhatLibjpegWrote() {
    QFETCH(bool, colour);
    QFETCH(bool, progressive);
    const QImage image = DecodeJpeg(EncodeJpeg(40, 24, colour, progressive), "ramp.jpg");
    QCOMPARE(image.size(), QSize(40, 24));
    // The ramp runs dark to light from left to right, in every row.
    for (int y : {0, 23}) {
      QVERIFY(qGray(image.pixel(0, y)) < 20);
      QVERIFY(qGray(image.pixel(39, y)) > 235);
      // Column 20 of 40 was written as 20 * 255 / 39 = 130. The margin of 12 allows for the losses
      // of the compression.
      QVERIFY(qAbs(qGray(image.pixel(20, y)) - 20 * 255 / 39) < 12);
    }
  }

  // A few hundred bytes must not cost gigabytes: the declared size is refused before decoding.
  void RefusesWithThePicturesMessage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray progressive = EncodeJpeg(16, 16, true, true);
    const QByteArray baseline = EncodeJpeg(16, 16, true, false);
    QTest::newRow("progressive 60000 x 60000")
        << WithDeclaredSize(progressive, 60000, 60000) << QStringLiteral("60000 x 60000");
    QTest::newRow("baseline 30000 x 20000")
        << WithDeclaredSize(baseline, 30000, 20000) << QStringLiteral("30000 x 20000");
    // One column more than 8192 x 8192, which makes 67,117,056 pixels.
    QTest::newRow("just over the limit")
        << WithDeclaredSize(progressive, 8193, 8192) << QStringLiteral("8193 x 8192");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
    // An empty reason is contained in any message, so for this row and the next only the start of
    // the message is checked.
    QTest::newRow("not a JPEG") << QByteArray("GIF89a") << QString();
    // 30 bytes end inside the first quantization table, before the frame header that gives the
    // size.
    QTest::newRow("cut off in the header") << progressive.first(30) << QString();
  }

  void RefusesWithThePicturesMessage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    try {
      DecodeJpeg(data, QStringLiteral("side.jpg"));
      // Reached only when nothing was thrown, so a picture that decodes fails the test.
      QFAIL("the picture was decoded");
    } catch (const ESetupError& error) {
      QVERIFY2(error.Message().startsWith(QStringLiteral("The picture \"side.jpg\" could not be "
                                                         "read: ")),
               qPrintable(error.Message()));
      QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
    }
  }

  // Decoding stops after a few hundred scans or as many passes over a large picture, and a
  // progressive picture whose coefficients would
  // take more memory than a picture may use is refused before they are allocated.
  void RefusesWhatCostsTooMuch_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");  // empty: the picture decodes
    const QByteArray progressive = EncodeJpeg(16, 16, true, true);
    // The encoder decides how many scans it writes, so they are counted and only the difference is
    // added. That puts the first two rows at exactly 300 and 301 scans.
    const int scans = ScanCount(progressive);
    QTest::newRow("300 scans") << WithRepeatedLastScan(progressive, 300 - scans) << QString();
    QTest::newRow("301 scans") << WithRepeatedLastScan(progressive, 301 - scans)
                               << QStringLiteral("more than the 300 scans");
    QTest::newRow("5000 scans") << WithRepeatedLastScan(progressive, 5000)
                                << QStringLiteral("more than the 300 scans");
    // libjpeg by default stores both colour channels at half the width and height, which makes 1.5
    // coefficients a pixel of two bytes each. That is about 108 MB here, but only 24 MB for 4000 x
    // 2000 and 54 MB for 6000 x 3000.
    QTest::newRow("progressive 6000 x 6000")
        << WithDeclaredSize(progressive, 6000, 6000)
        << QStringLiteral("needs more than the 96 MB a picture may use");
    QTest::newRow("progressive 4000 x 2000")
        << WithDeclaredSize(progressive, 4000, 2000) << QString();
    // Fewer scans than the limit, but each a pass over 18 million pixels.
    QTest::newRow("progressive 6000 x 3000, 200 scans")
        << WithDeclaredSize(WithRepeatedLastScan(progressive, 200 - scans), 6000, 3000)
        << QStringLiteral("would take longer than a picture may take");
    // The same size with just the encoder's own scans decodes, so it is the number of passes that
    // made the row above too costly.
    QTest::newRow("progressive 6000 x 3000")
        << WithDeclaredSize(progressive, 6000, 3000) << QString();
  }

  void RefusesWhatCostsTooMuch() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    try {
      // The last argument is the size of the area to fill, the same as that of the built-in
      // picture.
      const QImage image = DecodeJpeg(data, QStringLiteral("side.jpg"), QSize(185, 301));
      QVERIFY2(reason.isEmpty(), "the picture was decoded");
      QVERIFY(!image.isNull());
    } catch (const ESetupError& error) {
      // A row without a reason must decode, so an error there fails the test and shows its
      // message.
      QVERIFY2(!reason.isEmpty(), qPrintable(error.Message()));
      QVERIFY2(error.Message().startsWith(QStringLiteral("The picture \"side.jpg\" could not be "
                                                         "read: ")),
               qPrintable(error.Message()));
      QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
    }
  }

  // A picture is decoded no larger than it needs to be to fill the area that shows it.
  void ScalesToTheShownSize_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("the built-in picture's size")
        << EncodeJpeg(185, 301, true, false) << QSize(185, 301);
    // A picture smaller than the area keeps its size; it is not enlarged.
    QTest::newRow("smaller") << EncodeJpeg(100, 100, true, false) << QSize(100, 100);
    // libjpeg scales in eighths. Two eighths would give 400 x 250, too low for an area of 185 x
    // 301, so three eighths is the smallest that fills it.
    QTest::newRow("three eighths") << EncodeJpeg(1600, 1000, true, true) << QSize(600, 375);
    QTest::newRow("exactly a half") << EncodeJpeg(370, 602, false, false) << QSize(185, 301);
    // One eighth is the smallest scale used, so the result stays larger than the area.
    QTest::newRow("8000 x 8000 declared")
        << WithDeclaredSize(EncodeJpeg(16, 16, true, false), 8000, 8000) << QSize(1000, 1000);
  }

  void ScalesToTheShownSize() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("side.jpg"));
    WriteFile(path, data);
    QCOMPARE(LoadSidePicture(path).size(), expected);
  }

  // Every side picture is a regular file of a few MB; BMP and ICO, which Qt decodes at their full
  // size, declare a size a picture may have.
  void RefusesSidePicturesOfTheWrongKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");  // "fifo", "folder", "over", or "bytes"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("It is not a regular file.");
    const QString tooLarge = QStringLiteral("larger than the 8 MB");
    // The four endings cover the different ways of decoding; the file checks must come before all
    // of them, with the same messages.
    for (const char* name : {"side.jpg", "side.bmp", "side.ico", "side.emf"}) {
      const QString file = QString::fromLatin1(name);
      QTest::addRow("FIFO %s", name) << file << "fifo" << QByteArray() << notRegular;
      QTest::addRow("folder %s", name) << file << "folder" << QByteArray() << notRegular;
      QTest::addRow("8 MB and a byte %s", name) << file << "over" << QByteArray() << tooLarge;
    }
    // The file itself is only 64 bytes, so it is the declared size that must be refused and not
    // the file's length.
    QTest::newRow("BMP 7000 x 7000")
        << "side.bmp"
        << "bytes" << RunLengthBmp(7000, 7000) << QStringLiteral("declares 7000 x 7000 pixels");
  }

  void RefusesSidePicturesOfTheWrongKind() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Only some rows need a FIFO, and the guard cannot be copied, so it is built in place. It is
    // declared after the folder and so is destroyed first, removing the FIFO while the folder
    // still exists.
    std::optional<FifoGuard> fifo;
    if (kind == u"fifo") {
      fifo.emplace(path);
      QVERIFY(fifo->Made());
    }
    if (kind == u"folder") QVERIFY(QDir(dir.path()).mkdir(name));
    if (kind == u"over") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Growing the file sets its length without writing 8 MB of data.
      QVERIFY(file.resize(kMaxSidePictureBytes + 1));
    }
    if (kind == u"bytes") WriteFile(path, bytes);
    try {
      const QImage image = LoadSidePicture(path);
      QFAIL(qPrintable(QStringLiteral("read as %1 x %2").arg(image.width()).arg(image.height())));
    } catch (const ESetupError& error) {
      QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
      QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
    }
    // The error alone does not show that the loader refused the FIFO without waiting for a writer.
    if (fifo) QVERIFY(!fifo->ReaderWaited());
  }

  void ReadsASmallBmp() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("side.bmp"));
    // The same kind of file as the refused 7000 x 7000 one, so that refusal is due to the size and
    // not to the format. The bitmap ends at once, yet the picture has the full declared size.
    WriteFile(path, RunLengthBmp(185, 301));
    QCOMPARE(LoadSidePicture(path).size(), QSize(185, 301));
  }
};

// The class is declared in a source file, so the code that moc generates for it has to be included
// below.
QTEST_MAIN(JpegImageTest)
#include "JpegImageTest.moc"
