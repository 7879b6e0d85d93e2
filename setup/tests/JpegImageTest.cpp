// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QByteArray>
#include <QImage>
#include <QTest>
#include <cstdlib>

#include "core/SetupError.h"
#include "platform/JpegImage.h"

namespace {

// A small JPEG of a horizontal ramp, written by libjpeg itself.
QByteArray EncodeJpeg(int width, int height, bool colour, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = colour ? 3 : 1;
  info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  QByteArray row(width * info.input_components, '\0');
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < info.input_components; ++c) {
      row[x * info.input_components + c] = static_cast<char>(x * 255 / (width - 1));
    }
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return result;
}

// Rewrites the size in the frame header (baseline or progressive), leaving the data as it was.
QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height) {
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
  qFatal("no frame header");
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
    QTest::newRow("just over the limit")
        << WithDeclaredSize(progressive, 8193, 8192) << QStringLiteral("8193 x 8192");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("not a JPEG") << QByteArray("GIF89a") << QString();
    QTest::newRow("cut off in the header") << progressive.first(30) << QString();
  }

  void RefusesWithThePicturesMessage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    try {
      DecodeJpeg(data, QStringLiteral("side.jpg"));
      QFAIL("the picture was decoded");
    } catch (const ESetupError& error) {
      QVERIFY2(error.Message().startsWith(QStringLiteral("The picture \"side.jpg\" could not be "
                                                         "read: ")),
               qPrintable(error.Message()));
      QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
    }
  }
};

QTEST_MAIN(JpegImageTest)
#include "JpegImageTest.moc"
