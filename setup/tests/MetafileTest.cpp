/*
 * Decodes metafiles built in memory and checks the resulting picture by its size and its pixels,
 * or the text of the error that refuses it. Where a check holds for both kinds, a _data slot fills
 * a table with the kind as a column and its namesake runs once for each row. Most refused files
 * are drawable ones that were cut or had one field overwritten, and the caps are tested at the
 * limit and one beyond it.
 */
#include <QTest>
#include <functional>

#include "MetafileFixture.h"
#include "core/SetupError.h"
#include "platform/Metafile.h"

using namespace metafile_fixture;

// Lets the enum be stored in a test data column; the macro must stand outside any namespace.
Q_DECLARE_METATYPE(MetafileKind)

namespace {

// The alpha of the first colour must be 255, so a pixel that was never painted fails even when the
// expected fill is black. The alpha of the second is not looked at.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
         std::abs(qBlue(a) - qBlue(b)) <= 3 && qAlpha(a) == 255;
}

QByteArray Bytes(MetafileKind kind, QRgb fill, int width, int height) {
  return kind == MetafileKind::Enhanced ? EnhancedMetafile(fill, width, height)
                                        : WindowsMetafile(fill, width, height);
}

}  // namespace

class MetafileTest : public QObject {
  Q_OBJECT

 private slots:
  void DrawsTheRectangleInItsColour_data() {
    QTest::addColumn<MetafileKind>("kind");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Only the enhanced fixture leaves a border of 10 pixels around its rectangle; the Windows one
    // fills the picture, so its corner is not background.
    QTest::addColumn<bool>("insetRectangle");
    QTest::newRow("enhanced, orange, tall")
        << MetafileKind::Enhanced << qRgb(255, 140, 0) << 100 << 150 << true;
    QTest::newRow("enhanced, blue, wide")
        << MetafileKind::Enhanced << qRgb(65, 105, 225) << 300 << 100 << true;
    QTest::newRow("windows, orange, tall")
        << MetafileKind::Windows << qRgb(255, 140, 0) << 100 << 150 << false;
    QTest::newRow("windows, blue, wide")
        << MetafileKind::Windows << qRgb(65, 105, 225) << 300 << 100 << false;
  }

  void DrawsTheRectangleInItsColour() {
    QFETCH(MetafileKind, kind);
    QFETCH(QRgb, fill);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, insetRectangle);
    const QImage image =
        DecodeMetafile(Bytes(kind, fill, width, height), kind, QStringLiteral("x"));
    // The longer side is drawn at the fixed size, the other keeps the proportions.
    QCOMPARE(std::max(image.width(), image.height()), kMetafileLongSide);
    // This compares the proportions without dividing. A shorter side one pixel off changes the
    // difference by the longer source side, 150 for 100 x 150, so the limit of 300 allows two
    // pixels of rounding.
    QVERIFY2(
        std::abs(image.width() * height - image.height() * width) <= 2 * std::max(width, height),
        qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    QVERIFY2(Near(centre, fill), qPrintable(QString::number(centre, 16)));
    if (insetRectangle) QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
  }

  void RefusesWhatTheLibrariesRefuse_data() {
    QTest::addColumn<MetafileKind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray enhanced = EnhancedMetafile(qRgb(255, 140, 0));
    const QByteArray windows = WindowsMetafile(qRgb(255, 140, 0));
    for (const MetafileKind kind : {MetafileKind::Enhanced, MetafileKind::Windows}) {
      const char* name = kind == MetafileKind::Enhanced ? "enhanced" : "windows";
      const QByteArray& own = kind == MetafileKind::Enhanced ? enhanced : windows;
      const QByteArray& other = kind == MetafileKind::Enhanced ? windows : enhanced;
      QTest::addRow("%s: empty", name) << kind << QByteArray();
      QTest::addRow("%s: text", name) << kind << QByteArray("not a picture at all");
      QTest::addRow("%s: the other kind", name) << kind << other;
      // 20 bytes end inside both headers: the enhanced one has 88, the placeable one 22.
      QTest::addRow("%s: header cut short", name) << kind << own.left(20);
      // The Windows end record is exactly these 6 bytes; the enhanced one has 20 and is cut
      // within.
      QTest::addRow("%s: end record cut off", name) << kind << own.chopped(6);
    }
    // The library would read the points past the record's end.
    QByteArray overstated = EnhancedZigzags(1, 10);
    // The file without its rectangle (24) and end record (20), plus the selection of the null pen
    // (12), gives where the polygon starts: 168 - 44 + 12 = 136. Its point count lies 24 bytes
    // further, at 160, and is made to say 1000 where ten points follow.
    const qsizetype polygon = EnhancedMetafile(qRgb(0, 0, 0), 600, 600).size() - 44 + 12;
    qToLittleEndian(std::uint32_t{1000}, overstated.data() + polygon + 24);
    QTest::addRow("enhanced: a polygon declaring more points than it holds")
        << MetafileKind::Enhanced << overstated;
  }

  void RefusesWhatTheLibrariesRefuse() {
    QFETCH(MetafileKind, kind);
    QFETCH(QByteArray, bytes);
    try {
      const QImage image = DecodeMetafile(bytes, kind, QStringLiteral("side.x"));
      QFAIL(qPrintable(
          QStringLiteral("drew a %1x%2 picture").arg(image.width()).arg(image.height())));
    } catch (const ESetupError& error) {
      QVERIFY2(error.Message().startsWith(u"The picture \"side.x\" could not be read: "),
               qPrintable(error.Message()));
    }
  }

  // The player allocates the largest record a header declares before it reads any record, so
  // a small file declaring a huge one is refused from its header alone.
  void RefusesAHeaderDeclaringARecordLargerThanTheFile() {
    QByteArray greedy = WindowsMetafile(qRgb(255, 140, 0));
    // The largest record size stands 12 bytes into the header that follows the 22 placeable bytes.
    // It counts 16-bit words, so it declares twice this many bytes in a file of 102. The placeable
    // checksum covers only the first 20 bytes and stays right.
    qToLittleEndian(std::uint32_t{0x4D450007}, greedy.data() + 22 + 12);
    try {
      DecodeMetafile(greedy, MetafileKind::Windows, QStringLiteral("side.wmf"));
      QFAIL("a header declaring a 2.5 GB record was played");
    } catch (const ESetupError& error) {
      QCOMPARE(error.Message(), QStringLiteral("The picture \"side.wmf\" could not be read: its "
                                               "header declares a record larger than the file"));
    }
  }

  void CapsTheRecordsOfAnEnhancedMetafile() {
    const QRgb fill = qRgb(255, 140, 0);
    // The fixture has five records before the reselections.
    const QImage image = DecodeMetafile(EnhancedMetafile(fill, 100, 150, kMetafileMostRecords - 5),
                                        MetafileKind::Enhanced, QStringLiteral("side.emf"));
    QVERIFY(Near(image.pixel(image.width() / 2, image.height() / 2), fill));
    try {
      // One reselection more makes one record over the cap. It changes nothing in the drawing, so
      // only the count can be the reason for the refusal.
      DecodeMetafile(EnhancedMetafile(fill, 100, 150, kMetafileMostRecords - 4),
                     MetafileKind::Enhanced, QStringLiteral("side.emf"));
      QFAIL("a metafile beyond the record cap was drawn");
    } catch (const ESetupError& error) {
      QCOMPARE(error.Message(),
               QStringLiteral("The picture \"side.emf\" could not be read: it has more than %1 "
                              "records, more than a picture needs")
                   .arg(kMetafileMostRecords));
    }
  }

  // Drawing costs a few microseconds a point at most, so the points are capped in all: a picture
  // at the cap is drawn, one point more is refused with the reason.
  void CapsThePointsOfBothKinds_data() {
    QTest::addColumn<MetafileKind>("kind");
    QTest::newRow("enhanced") << MetafileKind::Enhanced;
    QTest::newRow("windows") << MetafileKind::Windows;
  }

  void CapsThePointsOfBothKinds() {
    QFETCH(MetafileKind, kind);
    // Ties the 8000 below to the cap, so that changing the cap stops the build instead of testing
    // the wrong limit.
    static_assert(kMetafileMostPoints == 2 * 8000);
    // Calls through a function pointer cannot use default arguments, so the pen width of 0 is
    // passed each time.
    const auto zigzags = kind == MetafileKind::Enhanced ? EnhancedZigzags : WindowsZigzags;
    const QImage image = DecodeMetafile(zigzags(2, 8000, 0), kind, QStringLiteral("side.x"));
    QCOMPARE(image.size(), QSize(kMetafileLongSide, kMetafileLongSide));
    try {
      DecodeMetafile(zigzags(1, 8000 * 2 + 1, 0), kind, QStringLiteral("side.x"));
      QFAIL("a metafile beyond the point cap was drawn");
    } catch (const ESetupError& error) {
      QCOMPARE(error.Message(),
               QStringLiteral("The picture \"side.x\" could not be read: it draws more than %1 "
                              "points, more than a picture needs")
                   .arg(kMetafileMostPoints));
    }
  }

  // Antialiasing would cost a hundred times as much a point; without it every pixel is the
  // fill or the transparent background.
  void DrawsAnEnhancedMetafileWithoutAntialiasing() {
    const QImage image =
        DecodeMetafile(EnhancedZigzags(1, 50), MetafileKind::Enhanced, QStringLiteral("side.emf"));
    // The fixture draws with the null pen here, so no outline colour can appear. The match is
    // exact, unlike Near: a blended edge pixel would have a partial alpha and fail.
    const QList<QRgb> allowed{qRgb(30, 120, 60), qRgba(0, 0, 0, 0)};
    int filled = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        QVERIFY2(
            allowed.contains(pixel),
            qPrintable(
                QStringLiteral("%1 at %2, %3").arg(pixel, 8, 16, QLatin1Char('0')).arg(x).arg(y)));
        if (pixel == allowed[0]) ++filled;
      }
    }
    // A wholly transparent picture would pass the loop, so more than a quarter of the pixels must
    // be filled.
    QVERIFY(filled > image.width() * image.height() / 4);
  }
};

// The class with Q_OBJECT stands in a source file, so the moc output must be included after it for
// the slots to be found.
QTEST_MAIN(MetafileTest)
#include "MetafileTest.moc"
