// The player's text and bitmap records.
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "core/TextEncoding.h"
#include "platform/Metafile.h"
#include "platform/WmfBitmap.h"
#include "platform/WmfPlayer.h"

namespace {

using namespace wmf;

constexpr int kUpdatePosition = 0x0001;
// Centre (6) contains the bit of right (2), and baseline (0x18) that of bottom (8), so alignments
// are compared under their mask, never tested as single bits.
constexpr int kHorizontalMask = 0x0006;
constexpr int kAlignRight = 0x0002;
constexpr int kAlignCentre = 0x0006;
constexpr int kVerticalMask = 0x0018;
constexpr int kAlignBottom = 0x0008;
constexpr int kAlignBaseline = 0x0018;
constexpr int kOpaqueRectangle = 0x0002;
constexpr int kClipToRectangle = 0x0004;
// Text far taller than the picture shows nothing more, but would cost its size in glyph outlines.
constexpr double kTallestTextPixels = 4.0 * kMetafileLongSide;

constexpr std::uint32_t kPatternCopy = 0x00F00021;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;

// Builds the font at a pixel size, for a painter whose transform has been reset. An empty face or
// a weight of zero leaves Qt's default in place.
QFont FontFor(const WmfFont& wanted, double pixelsPerUnit) {
  QFont font;
  if (!wanted.face.isEmpty()) font.setFamily(wanted.face);
  if (wanted.weight > 0) font.setWeight(QFont::Weight(std::clamp(wanted.weight, 1, 1000)));
  font.setItalic(wanted.italic);
  font.setUnderline(wanted.underline);
  font.setStrikeOut(wanted.strikeOut);
  // A negative height is the characters' own height; a positive one counts the line's leading
  // too, so the size is scaled until ascent and descent together fill it.
  const double units = wanted.height == 0 ? 12 : std::abs(wanted.height);
  // A height of zero stands for 12 units. The lower bound matters because setPixelSize needs a
  // positive size.
  const double pixels = std::clamp(units * pixelsPerUnit, 1.0, kTallestTextPixels);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  // At 100 pixels a font whose ascent and descent add up to 120 is set to 100 * 100 / 120, about
  // 83, and its cell is then roughly 100.
  if (wanted.height > 0) {
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    if (cell > 0) {
      font.setPixelSize(std::max(
          1, static_cast<int>(std::lround(std::min(pixels * pixels / cell, kTallestTextPixels)))));
    }
  }
  return font;
}

}  // namespace

// Unpacks the two text record layouts into a point, a string and optional advances for DrawText. A
// record too short for its declared text draws nothing.
void WmfPlayer::PlayText(const WmfRecord& record, bool extended) {
  if (!extended) {
    const int length = std::max<int>(record.Short(0), 0);
    // Text is padded to whole words: 5 bytes fill words 1 to 3, so the point is at words 4 and 5
    // and the record needs six words. This check also keeps first(length) within the data.
    const qsizetype afterText = 1 + (qsizetype{length} + 1) / 2;
    if (!record.Has(afterText + 2)) return;
    DrawText(record.Point(afterText), DecodeWindows1252(record.BytesFrom(1).first(length)), {});
    return;
  }
  const int length = std::max<int>(record.Short(2), 0);
  const int options = record.Word(3);
  const bool hasRectangle = (options & (kOpaqueRectangle | kClipToRectangle)) != 0;
  // The rectangle's four words are present only when an option uses it, which moves the text from
  // word 4 to word 8. With 5 bytes of text the advances then start at word 11.
  const qsizetype textAt = hasRectangle ? 8 : 4;
  const qsizetype advancesAt = textAt + (qsizetype{length} + 1) / 2;
  if (!record.Has(advancesAt)) return;
  // Paired with the restore at the end, so that the clip applies to this record's text only.
  painter_.save();
  if (hasRectangle) {
    const QRectF box =
        QRectF(QPointF(record.Short(4), record.Short(5)), QPointF(record.Short(6), record.Short(7)))
            .normalized();
    if (options & kOpaqueRectangle) painter_.fillRect(box, state_.backgroundColour);
    if (options & kClipToRectangle) painter_.setClipRect(box, Qt::IntersectClip);
  }
  std::vector<double> advances;
  // Advances are optional. Without a full set the vector stays empty and DrawText uses the font's
  // own widths.
  if (record.Has(advancesAt + length)) {
    advances.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) advances.push_back(record.Short(advancesAt + i));
  }
  // Windows-1252 has one byte per character, so advance i belongs to character i.
  DrawText(record.Point(0), DecodeWindows1252(record.BytesFrom(textAt).first(length)), advances);
  painter_.restore();
}

// The text is laid out in pixels, not in the file's units, so that a font size of a unit or less
// still gets a legible size.
void WmfPlayer::DrawText(QPointF reference, const QString& text,
                         const std::vector<double>& advances) {
  if (text.isEmpty() || state_.drawMode == kDrawNothing) return;
  const bool updatePosition = (state_.textAlign & kUpdatePosition) != 0;
  // In this mode the record's own point is ignored: text starts at the current position, and the
  // last line moves that position past it.
  if (updatePosition) reference = state_.position;
  const QTransform toPicture = painter_.transform();
  // Lengths of the transformed axes, so the scales stay positive whether the mapping mirrors or
  // rotates.
  const double unitsX = std::hypot(toPicture.m11(), toPicture.m12());
  const double unitsY = std::hypot(toPicture.m21(), toPicture.m22());
  const QFont font = FontFor(state_.font, unitsY);
  const QFontMetricsF metrics(font);
  double width = 0;
  // The width is in pixels either way: font metrics already are, while stored advances are logical
  // units and get scaled.
  if (advances.empty()) {
    width = metrics.horizontalAdvance(text);
  } else {
    for (const double advance : advances) width += advance * unitsX;
  }
  // Offsets from the reference point, which becomes the origin below. A width of 80 gives -80 for
  // right alignment and -40 for centre.
  double left = 0;
  const int horizontal = state_.textAlign & kHorizontalMask;
  if (horizontal == kAlignRight) left = -width;
  if (horizontal == kAlignCentre) left = -width / 2;
  // By default the point marks the top of the text, so the baseline lies one ascent below it; with
  // bottom alignment it lies one descent above.
  double baseline = metrics.ascent();
  const int vertical = state_.textAlign & kVerticalMask;
  if (vertical == kAlignBottom) baseline = -metrics.descent();
  if (vertical == kAlignBaseline) baseline = 0;

  painter_.save();
  // The point is mapped with the copy of the transform taken earlier, since the painter's own has
  // just been reset.
  painter_.resetTransform();
  painter_.translate(toPicture.map(reference));
  // Escapement counts tenths of a degree counter-clockwise, but a positive turn in Qt is
  // clockwise: 900 becomes -90.
  painter_.rotate(-state_.font.escapement / 10.0);
  // Painted after the rotation so the background turns with the text, and before the text so it
  // lies underneath.
  if (state_.opaqueBackground) {
    painter_.fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.height()),
                      state_.backgroundColour);
  }
  painter_.setFont(font);
  painter_.setPen(state_.textColour);
  if (advances.empty()) {
    painter_.drawText(QPointF(left, baseline), text);
  } else {
    double x = left;
    // Characters are placed one at a time, each at the sum of the advances before it; the loop
    // stops at the shorter of text and advances.
    for (qsizetype i = 0; i < text.size() && i < static_cast<qsizetype>(advances.size()); ++i) {
      painter_.drawText(QPointF(x, baseline), text.at(i));
      x += advances[static_cast<std::size_t>(i)] * unitsX;
    }
  }
  painter_.restore();
  // Turns pixels back into units: 100 pixels at 4 per unit move the position by 25. The test
  // avoids dividing by zero.
  if (updatePosition && unitsX > 0) state_.position.rx() += width / unitsX;
}

// False means another kind of record. A bitmap record that cannot be drawn still returns true, as
// it has been dealt with.
bool WmfPlayer::PlayBitmap(const WmfRecord& record) {
  const std::uint16_t function = record.Function();
  if (function != kStretchDib && function != kDibStretchBlt && function != kDibBitBlt) return false;
  const std::uint32_t operation = record.Long(0);
  // A record of its fixed size alone has no bitmap; it paints with the brush or a plain colour.
  const bool withoutBitmap = function != kStretchDib && record.WordCount() == (function >> 8);
  // The three layouts differ only in where their fields lie, so each branch fills the same source,
  // target and bitmap for the shared code below. Sizes are stored height before width and
  // positions y before x.
  QRect source;
  QRectF target;
  QByteArrayView bitmap;
  if (function == kStretchDib) {
    source = QRect(record.Short(6), record.Short(5), record.Short(4), record.Short(3));
    target = QRectF(record.Short(10), record.Short(9), record.Short(8), record.Short(7));
    bitmap = record.BytesFrom(11);
  } else if (function == kDibStretchBlt) {
    // Without a bitmap, one extra word sits between the source and target fields. That makes the
    // record 11 words, the high byte of its function number, and moves the target fields up by
    // one.
    const qsizetype shift = withoutBitmap ? 1 : 0;
    source = QRect(record.Short(5), record.Short(4), record.Short(3), record.Short(2));
    target = QRectF(record.Short(9 + shift), record.Short(8 + shift), record.Short(7 + shift),
                    record.Short(6 + shift));
    bitmap = record.BytesFrom(10);
  } else {
    // The same extra word as above, here giving 9 words in all.
    const qsizetype shift = withoutBitmap ? 1 : 0;
    target = QRectF(record.Short(7 + shift), record.Short(6 + shift), record.Short(5 + shift),
                    record.Short(4 + shift));
    // This record does not scale, so it stores one size, used for source and target alike.
    source = QRect(record.Short(3), record.Short(2), target.width(), target.height());
    bitmap = record.BytesFrom(8);
  }
  target = target.normalized();
  // Colours given as palette numbers name a palette the picture does not keep.
  const bool paletteColours = function == kStretchDib && record.Word(2) == 1;
  if (state_.drawMode == kDrawNothing || paletteColours) return true;
  // Other operations need pixels that are not there, so they paint nothing.
  if (withoutBitmap) {
    if (operation == kPatternCopy) painter_.fillRect(target, state_.brush);
    if (operation == kBlackness) painter_.fillRect(target, QColor(0, 0, 0));
    if (operation == kWhiteness) painter_.fillRect(target, QColor(255, 255, 255));
    return true;
  }
  bool bottomUp = false;
  const QImage image = DecodeWmfBitmap(bitmap, &bottomUp);
  if (image.isNull()) return true;
  // Must come before the flip, which needs a positive height: in an image of 100 rows, a source at
  // row 10 with 20 rows moves to 100 - 10 - 20 = 70.
  source = source.normalized();
  // A bottom-up bitmap counts its source rows from its last row.
  if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
  // Limits the source to pixels the image has; one lying wholly outside draws nothing.
  source &= image.rect();
  if (source.isEmpty()) return true;
  painter_.drawImage(target, image, source);
  return true;
}
