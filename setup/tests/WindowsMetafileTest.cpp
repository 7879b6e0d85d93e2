#include <QFontDatabase>
#include <QTest>

#include "MetafileFixture.h"
#include "core/SetupError.h"
#include "platform/Metafile.h"

using namespace metafile_fixture;

namespace {

// Every picture below has a 100 x 100 window, so a logical unit is six pixels.
constexpr int kSide = 100;
constexpr int kPixelsPerUnit = kMetafileLongSide / kSide;

QByteArray Words(std::initializer_list<std::uint16_t> words) {
  QByteArray bytes;
  for (std::uint16_t word : words) Put16(bytes, word);
  return bytes;
}

std::uint16_t Low(QRgb colour) {
  return std::uint16_t(ColorRef(colour) & 0xFFFF);
}
std::uint16_t High(QRgb colour) {
  return std::uint16_t(ColorRef(colour) >> 16);
}

QImage Draw(const QByteArray& bytes) {
  return DecodeMetafile(bytes, MetafileKind::Windows, QStringLiteral("side.wmf"));
}

// The bitmap 2 x 2 of `bits` a pixel in the four quadrants, through each of the bitmap records.
QByteArray BitmapPicture(std::uint16_t function, const QByteArray& bitmap) {
  WmfBuilder picture;
  picture.Window(kSide, kSide);
  const std::uint16_t side = kSide;
  QByteArray head;
  if (function == 0x0F43) {  // StretchDIB: rop, colours as RGB, source, destination
    head = Words({0x0020, 0x00CC, 0, 2, 2, 0, 0, side, side, 0, 0});
  } else if (function == 0x0B41) {  // DIBStretchBlt: rop, source, destination
    head = Words({0x0020, 0x00CC, 2, 2, 0, 0, side, side, 0, 0});
  } else {  // DIBBitBlt, in a window as large as the bitmap
    picture.Window(2, 2);
    head = Words({0x0020, 0x00CC, 0, 0, 2, 2, 0, 0});
  }
  picture.RawRecord(function, head + bitmap);
  return picture.Bytes(true, kSide, kSide, 0);
}

}  // namespace

class WindowsMetafileTest : public QObject {
  Q_OBJECT

 private slots:
  // Each picture draws `expected` at the logical point `at` and nothing else there.
  void DrawsTheFilesOwnColours_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");
    for (const QRgb fill : {qRgb(232, 96, 24), qRgb(1, 2, 3), qRgb(255, 255, 254)}) {
      QTest::addRow("brush %06x", fill & 0xFFFFFF)
          << WindowsMetafile(fill, kSide, kSide) << QPoint(50, 50) << fill;
    }
    const QRgb colour = qRgb(17, 130, 201);
    {
      WmfBuilder line;
      line.Window(kSide, kSide);
      line.Pen(colour, 20);
      line.Select(0);
      line.Record(0x0214, {50, 0});    // move to (0, 50)
      line.Record(0x0213, {50, 100});  // line to (100, 50)
      QTest::newRow("pen") << line.Bytes(true, kSide, kSide, 1) << QPoint(50, 50) << colour;
    }
    {
      WmfBuilder outline;
      outline.Window(kSide, kSide);
      outline.Record(0x02FC, {1, 0, 0, 0});  // null brush: the inside stays empty
      outline.Pen(colour, 10);
      outline.Select(0);
      outline.Select(1);
      outline.Rectangle(20, 20, 80, 80);
      const QByteArray bytes = outline.Bytes(true, kSide, kSide, 2);
      QTest::newRow("outline") << bytes << QPoint(20, 50) << colour;
      QTest::newRow("outline, inside") << bytes << QPoint(50, 50) << QRgb(0);
    }
    {
      WmfBuilder pixel;
      pixel.Window(kSide, kSide);
      pixel.Record(0x041F, {Low(colour), High(colour), 30, 40});  // (40, 30)
      QTest::newRow("pixel") << pixel.Bytes(true, kSide, kSide, 0) << QPoint(40, 30) << colour;
    }
    const QRgb quadrants[] = {qRgb(250, 10, 20), qRgb(30, 240, 40), qRgb(50, 60, 230),
                              qRgb(123, 45, 67)};
    for (const int bits : {1, 4, 8, 24, 32}) {
      std::vector<QRgb> palette;
      std::vector<std::uint32_t> pixels;
      if (bits == 1) {
        palette = {quadrants[0], quadrants[1]};
        pixels = {0, 1, 1, 0};
      } else if (bits <= 8) {
        palette = {qRgb(0, 0, 0), quadrants[0], quadrants[1], quadrants[2], quadrants[3]};
        pixels = {1, 2, 3, 4};
      } else {
        pixels = {quadrants[0], quadrants[1], quadrants[2], quadrants[3]};
      }
      const QByteArray bitmap = Bitmap(2, 2, bits, palette, pixels);
      const QRgb bottomRight = bits == 1 ? quadrants[0] : quadrants[3];
      const QRgb bottomLeft = bits == 1 ? quadrants[1] : quadrants[2];
      for (const std::uint16_t function :
           {std::uint16_t(0x0F43), std::uint16_t(0x0B41), std::uint16_t(0x0940)}) {
        const QByteArray bytes = BitmapPicture(function, bitmap);
        QTest::addRow("bitmap, %d bits, record %04x, top left", bits, function)
            << bytes << QPoint(25, 25) << quadrants[0];
        QTest::addRow("bitmap, %d bits, record %04x, top right", bits, function)
            << bytes << QPoint(75, 25) << quadrants[1];
        QTest::addRow("bitmap, %d bits, record %04x, bottom left", bits, function)
            << bytes << QPoint(25, 75) << bottomLeft;
        QTest::addRow("bitmap, %d bits, record %04x, bottom right", bits, function)
            << bytes << QPoint(75, 75) << bottomRight;
      }
    }
    {
      // Shapes thousands of pictures wide still show their part of the picture.
      WmfBuilder huge;
      huge.Window(kSide, kSide);
      huge.SolidBrush(colour);
      huge.Pen(qRgb(90, 80, 70), 4);
      huge.Select(0);
      huge.Select(1);
      huge.Record(0x0418, {30000, 30000, std::uint16_t(-30000), std::uint16_t(-30000)});
      huge.Record(0x0214, {std::uint16_t(-30000), std::uint16_t(-30000)});
      huge.Record(0x0213, {30000, 30000});
      const QByteArray bytes = huge.Bytes(true, kSide, kSide, 2);
      QTest::newRow("huge ellipse") << bytes << QPoint(90, 10) << colour;
      QTest::newRow("huge line") << bytes << QPoint(90, 90) << qRgb(90, 80, 70);
    }
    {
      WmfBuilder most;
      most.Window(kSide, kSide);
      most.SolidBrush(colour);
      for (int i = 0; i < kMetafileMostRecords - 5; ++i) most.Select(0);
      most.Rectangle(0, 0, kSide, kSide);
      QTest::newRow("as many records as allowed")
          << most.Bytes(true, kSide, kSide, 1) << QPoint(50, 50) << colour;
    }
    {
      // A bitmap declaring more rows than its record holds is left out; the rest is drawn.
      WmfBuilder cut;
      cut.Window(kSide, kSide);
      cut.SolidBrush(colour);
      cut.Select(0);
      cut.Rectangle(0, 0, kSide, kSide);
      QByteArray bitmap = Bitmap(2, 2, 24, {}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
      qToLittleEndian(std::uint32_t{100}, bitmap.data() + 8);
      cut.RawRecord(0x0F43, Words({0x0020, 0x00CC, 0, 100, 2, 0, 0, 100, 100, 0, 0}) + bitmap);
      QTest::newRow("bitmap cut short")
          << cut.Bytes(true, kSide, kSide, 1) << QPoint(50, 50) << colour;
    }
  }

  void DrawsTheFilesOwnColours() {
    QFETCH(QByteArray, bytes);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    const QImage image = Draw(bytes);
    QCOMPARE(image.size(), QSize(kMetafileLongSide, kMetafileLongSide));
    const QPoint pixel = at * kPixelsPerUnit + QPoint(kPixelsPerUnit / 2, kPixelsPerUnit / 2);
    const QRgb drawn = image.pixel(pixel);
    QVERIFY2(drawn == expected, qPrintable(QString::number(drawn, 16)));
  }

  // Text in its own colour on its background colour (opaque background mode), in a font from
  // the record.
  void DrawsTextInItsColours() {
    const QRgb ink = qRgb(200, 30, 90);
    const QRgb paper = qRgb(40, 210, 150);
    WmfBuilder text;
    text.Window(kSide, kSide);
    QByteArray font = Words({std::uint16_t(-40), 0, 0, 0, 700, 0, 0, 0, 0});
    font.append("DejaVu Sans", 12);
    text.RawRecord(0x02FB, font);
    text.Select(0);
    text.Record(0x0209, {Low(ink), High(ink)});
    text.Record(0x0201, {Low(paper), High(paper)});
    text.Record(0x0102, {2});                                             // opaque
    text.Record(0x0521, {4, ' ' | ('M' << 8), 'M' | ('M' << 8), 30, 5});  // " MMM" at (5, 30)
    const QImage image = Draw(text.Bytes(true, kSide, kSide, 1));
    // The space is background only; the letters hold the ink, and no other colour but the edges'.
    QCOMPARE(image.pixel(6 * kPixelsPerUnit, 50 * kPixelsPerUnit), paper);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) == ink ? 1 : 0;
    }
    QVERIFY2(inked > 1000, qPrintable(QString::number(inked)));
  }

  // Without a placeable header the window the records set is the frame.
  void TakesTheFrameFromTheWindow() {
    const QRgb fill = qRgb(232, 96, 24);
    WmfBuilder wide;
    wide.Window(300, 100);
    wide.SolidBrush(fill);
    wide.Select(0);
    wide.Rectangle(0, 0, 300, 100);
    const QImage image = Draw(wide.Bytes(false, 0, 0, 1));
    QCOMPARE(image.size(), QSize(kMetafileLongSide, kMetafileLongSide / 3));
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), fill);
  }

  // With neither a placeable header nor a window, the frame is what the records draw.
  void TakesTheFrameFromTheDrawing() {
    const QRgb fill = qRgb(232, 96, 24);
    WmfBuilder drawing;
    drawing.SolidBrush(fill);
    drawing.Select(0);
    drawing.Record(0x02FA, {5, 0, 0, 0, 0});  // a null pen: the frame is the fill alone
    drawing.Select(1);
    drawing.Rectangle(0, 0, 10000, 5000);
    const QImage image = Draw(drawing.Bytes(false, 0, 0, 2));
    QCOMPARE(image.size(), QSize(kMetafileLongSide, kMetafileLongSide / 2));
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), fill);
    QCOMPARE(image.pixel(image.width() - 2, image.height() - 2), fill);
  }

  // Run again with no font installed (see CMakeLists.txt): a picture without text needs none.
  void DrawsWithoutFonts() {
    const QRgb fill = qRgb(232, 96, 24);
    const QImage image = Draw(WindowsMetafile(fill, kSide, kSide));
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), fill);
    // Checked afterwards, since asking loads the fonts: the run really had none. Qt names the
    // three generic families even when no font file stands behind them.
    if (qEnvironmentVariableIsSet("METAFILE_TEST_WITHOUT_FONTS")) {
      const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
                                   QStringLiteral("Serif")};
      for (const QString& family : QFontDatabase::families())
        QVERIFY2(generic.contains(family), qPrintable(family));
    }
  }

  void RefusesDamagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString notShown = QStringLiteral("it is not a Windows metafile that can be shown");
    WmfBuilder one;
    one.SolidBrush(qRgb(1, 2, 3));
    const QByteArray good = one.Bytes(true, kSide, kSide, 1);
    constexpr int kFirstRecord = 22 + 18;
    for (const std::uint32_t size : {0u, 2u, 0x1000u, 0xFFFFFFFFu}) {
      QByteArray bytes = good;
      qToLittleEndian(size, bytes.data() + kFirstRecord);
      QTest::addRow("record of %u words", size) << bytes << notShown;
    }
    QTest::newRow("huge object table")
        << one.Bytes(true, kSide, kSide, 0xFFFF)
        << QStringLiteral(
               "its header declares 65535 objects, more than the 4096 a picture may "
               "have");
    QByteArray giant = good;
    qToLittleEndian(std::uint32_t{0x40000000}, giant.data() + 22 + 12);
    QTest::newRow("giant record declared")
        << giant << QStringLiteral("its header declares a record larger than the file");
    const QString tooMany = QStringLiteral("it has more than %1 records, more than a picture needs")
                                .arg(kMetafileMostRecords);
    WmfBuilder many;
    for (int i = 0; i <= kMetafileMostRecords; ++i) many.Select(0);
    QTest::newRow("too many records") << many.Bytes(true, kSide, kSide, 1) << tooMany;
  }

  void RefusesDamagedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
      const QImage image = Draw(bytes);
      QFAIL(qPrintable(
          QStringLiteral("drew a %1x%2 picture").arg(image.width()).arg(image.height())));
    } catch (const ESetupError& error) {
      QCOMPARE(error.Message(),
               QStringLiteral("The picture \"side.wmf\" could not be read: ") + reason);
    }
  }
};

QTEST_MAIN(WindowsMetafileTest)
#include "WindowsMetafileTest.moc"
