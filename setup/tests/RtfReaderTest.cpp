/*
 * Checks how licence text, as RTF or plain bytes, becomes a QTextDocument, and how a text is then
 * replaced inside a QTextEdit. ReadLicenceText is given both kinds of input and has to tell them
 * apart, while ReadRtf is called directly where nesting depth or character formats matter.
 * Table-driven slots get their rows from the slot of the same name ending in _data. The expected
 * texts use the document's own separators, U+2029 between paragraphs and U+2028 for a line break.
 */
#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "core/SetupError.h"
#include "platform/RtfReader.h"
#include "wizard/RichEditReplaceAll.h"

namespace {

QString TextOf(const QByteArray& bytes) {
  QTextDocument document;
  ReadLicenceText(bytes, document);
  // toRawText keeps U+2029, U+2028 and U+00A0 as they are; toPlainText would turn them into
  // ordinary line breaks and spaces and hide the difference.
  return document.toRawText();
}

QTextCharFormat FormatAt(const QTextDocument& document, int position) {
  // QTextCursor takes only a non-const document. The cast is harmless here because the cursor just
  // moves and reads.
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(position + 1);  // the format of the character before the cursor
  return cursor.charFormat();
}

}  // namespace

class RtfReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsTheText_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two\\par\r\nthree}")
                                << QStringLiteral("one\u2029two\u2029three");
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}")
                                  << QStringLiteral("a\u2028b\tc");
    QTest::newRow("escaped symbols")
        << QByteArray("{\\rtf1 \\\\ \\{ \\} x\\~y}") << QStringLiteral("\\ { } x\u00A0y");
    QTest::newRow("hex is Windows-1252") << QByteArray("{\\rtf1 \\'93as is\\'94 \\'e4\\'80}")
                                         << QStringLiteral("\u201Cas is\u201D \u00E4\u20AC");
    // The literal is split before the e, since \xdfe would be read as one hex escape that is too
    // large for a char.
    QTest::newRow("raw high bytes are Windows-1252") << QByteArray(
                                                            "{\\rtf1 Gr\xfc\xdf"
                                                            "e}")
                                                     << QStringLiteral("Gr\u00FC\u00DFe");
    // The number is decimal: 8364 is 0x20AC, the euro sign. One character after it, here the
    // question mark, is the fallback for older readers and is dropped.
    QTest::newRow("unicode skips one stand-in")
        << QByteArray("{\\rtf1 \\u8364?x}") << QStringLiteral("\u20ACx");
    // A hex escape counts as one fallback character, so \'80 and the question mark make up the two
    // to skip.
    QTest::newRow("uc2 skips two")
        << QByteArray("{\\rtf1\\uc2 \\u8364\\'80?x}") << QStringLiteral("\u20ACx");
    QTest::newRow("uc0 skips none")
        << QByteArray("{\\rtf1\\uc0 \\u8364 x}") << QStringLiteral("\u20ACx");
    // RTF writes the number as a signed 16-bit value, so codes above 32767 come out negative:
    // 65536 - 4064 = 61472 = 0xF020.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
    // Inside the group two characters are skipped after the A. The closing brace restores a count
    // of one, so only one question mark goes after the B and the c stays.
    QTest::newRow("uc is scoped to its group")
        << QByteArray("{\\rtf1 {\\uc2 \\u65??}\\u66?c}") << QStringLiteral("ABc");
    QTest::newRow("tables, info and pictures skipped")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
               "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
               "{\\pict\\pngblip 89504e47}text}")
        << QStringLiteral("text");
    QTest::newRow("every starred group skipped")
        << QByteArray("{\\rtf1 a{\\*\\generator Writer 1.0;}{\\*\\unknown {x}y}b}")
        << QStringLiteral("ab");
    QTest::newRow("unknown words ignored")
        << QByteArray("{\\rtf1\\frobnicate42 a\\q b}") << QStringLiteral("ab");
    QTest::newRow("cut off inside a group")
        << QByteArray("{\\rtf1 abc{\\b de") << QStringLiteral("abcde");
    // Surplus braces must neither end the reading nor drop below the outermost group: the b behind
    // them still belongs to the text.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("ab");
    QTest::newRow("cut off after a backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("cut off hex") << QByteArray("{\\rtf1 a\\'9") << QStringLiteral("a");
    // Neither number fits its use. The size must not disturb the text, and the character becomes
    // U+FFFD; the b after it is the one fallback character and is skipped.
    QTest::newRow("huge number") << QByteArray("{\\rtf1\\fs99999999999999 a\\u99999999999 b}")
                                 << QStringLiteral("a\uFFFD");
    // Without the {\rtf start the bytes are plain text, so the braces and \b stay visible and the
    // newline starts a new paragraph.
    QTest::newRow("plain UTF-8") << QByteArray(
                                        "Gr\xc3\xbc\xc3\x9f"
                                        "e\n{\\b}")
                                 << QStringLiteral("Gr\u00FC\u00DFe\u2029{\\b}");
    // FC DF is not valid UTF-8, so the bytes are read as Windows-1252 and give the same word as
    // the row before.
    QTest::newRow("plain Windows-1252") << QByteArray(
                                               "Gr\xfc\xdf"
                                               "e")
                                        << QStringLiteral("Gr\u00FC\u00DFe");
  }

  void ReadsTheText() {
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(TextOf(input), expected);
  }

  // Nesting is bounded, so deep braces cost no more than the limit; balanced or not, a text
  // that goes deeper is refused with a message, one that stays within it reads in full.
  void NestingDepthIsBounded_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("refused");
    const int limit = static_cast<int>(kMaxRtfGroupDepth);
    QTest::newRow("at the limit") << limit << true << false;
    QTest::newRow("one deeper") << limit + 1 << true << true;
    // The braces are never closed, so the refusal has to come while groups are being opened, not
    // from a check at the end.
    QTest::newRow("a megabyte of opening braces") << 1024 * 1024 << false << true;
  }

  void NestingDepthIsBounded() {
    QFETCH(int, depth);
    QFETCH(bool, closed);
    QFETCH(bool, refused);
    // The rtf1 group itself is the first level.
    QByteArray text = "{\\rtf1 a" + QByteArray(depth - 1, '{') + "b";
    if (closed) text += QByteArray(depth - 1, '}') + "c}";
    QTextDocument document;
    if (refused) {
      try {
        ReadRtf(text, document);
        QFAIL("deep nesting was read");
      } catch (const ESetupError& error) {
        QVERIFY2(error.Message().contains(QString::number(kMaxRtfGroupDepth)),
                 qPrintable(error.Message()));
      }
    } else {
      ReadRtf(text, document);
      QCOMPARE(document.toRawText(), QStringLiteral("abc"));
    }
  }

  void KeepsCharacterFormats() {
    QTextDocument document;
    // Sizes are in half points, so \fs20 is 10 points and \fs40 is 20. The w is bold and italic,
    // \b0 leaves the x italic only, and \plain resets the p to 12 points without either.
    ReadRtf("{\\rtf1\\fs20 n{\\b b}{\\i i}{\\ul u\\ulnone v}\\b\\i w\\b0 x\\plain p{\\fs40 s}}",
            document);
    QCOMPARE(document.toPlainText(), QStringLiteral("nbiuvwxps"));
    struct Expected {
      bool bold, italic, underline;
      double points;
    };
    // One row for each character of "nbiuvwxps", in that order.
    const Expected expected[] = {
        {false, false, false, 10}, {true, false, false, 10},  {false, true, false, 10},
        {false, false, true, 10},  {false, false, false, 10}, {true, true, false, 10},
        {false, true, false, 10},  {false, false, false, 12}, {false, false, false, 20}};
    for (int i = 0; i < 9; ++i) {
      const QTextCharFormat format = FormatAt(document, i);
      const Expected& e = expected[i];
      QVERIFY2((format.fontWeight() == QFont::Bold) == e.bold, qPrintable(QString::number(i)));
      QVERIFY2(format.fontItalic() == e.italic, qPrintable(QString::number(i)));
      QVERIFY2(format.fontUnderline() == e.underline, qPrintable(QString::number(i)));
      QCOMPARE(format.fontPointSize(), e.points);
    }
  }

  void ReplacesEverywhereOnce_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("any letter case") << "%AppName% and %appname% and %APPNAME%"
                                     << "%AppName%"
                                     << "Vornik"
                                     << "Vornik and Vornik and Vornik";
    QTest::newRow("inside words") << "x%AppName%y"
                                  << "%AppName%"
                                  << "V"
                                  << "xVy";
    QTest::newRow("at the very end") << "by %AppName%"
                                     << "%AppName%"
                                     << "Vornik"
                                     << "by Vornik";
    // The replacement contains the search text in another case. Searching again from the start of
    // each replacement would never finish, so the search has to go on behind it.
    QTest::newRow("replacement holds the text") << "%A% %A%"
                                                << "%a%"
                                                << "<%A%>"
                                                << "<%A%> <%A%>";
    QTest::newRow("empty replacement") << "[%AppName%]"
                                       << "%AppName%"
                                       << ""
                                       << "[]";
    // An empty search text matches everywhere, so it needs a case of its own that leaves the text
    // alone.
    QTest::newRow("empty find changes nothing") << "abc"
                                                << ""
                                                << "x"
                                                << "abc";
    QTest::newRow("nothing found") << "abc"
                                   << "%AppName%"
                                   << "x"
                                   << "abc";
  }

  void ReplacesEverywhereOnce() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QTextEdit box;
    box.setPlainText(text);
    // Starting at the end shows two things: matches before the cursor are found too, and the final
    // position of 0 is set by the call itself.
    box.moveCursor(QTextCursor::End);
    RichEditReplaceAll(box, find, replacement);
    QCOMPARE(box.toPlainText(), expected);
    QCOMPARE(box.textCursor().position(), 0);
  }

  void ReplacementKeepsTheFormatAround() {
    QTextEdit box;
    ReadRtf("{\\rtf1 {\\b %AppName%} end}", *box.document());
    RichEditReplaceAll(box, QStringLiteral("%AppName%"), QStringLiteral("Vornik"));
    QCOMPARE(box.toPlainText(), QStringLiteral("Vornik end"));
    // In "Vornik end" index 2 is the r inside the replacement and index 7 is the e of "end", so
    // the bold format must cover the new text and stop there.
    QCOMPARE(FormatAt(*box.document(), 2).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatAt(*box.document(), 7).fontWeight(), int(QFont::Normal));
  }
};

// Q_OBJECT is used in a .cpp file, so the generated .moc has to be included here, after the class
// it describes.
QTEST_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
