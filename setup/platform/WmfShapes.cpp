// The player's drawing records and how shapes reach the painter.
#include <QLineF>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/Metafile.h"
#include "platform/WmfClip.h"
#include "platform/WmfPlayer.h"

namespace {

using namespace wmf;

// The size in pixels past which IsHuge sends a curve or a path to the cheaper routes of AddArc and
// DrawShape: eight times the long side of the picture.
constexpr double kLargestCurvePixels = 8.0 * kMetafileLongSide;
// The cap PreparePainter puts on a pen. DrawShape builds its margin from the same value, so the
// two must change together.
constexpr double kWidestPenPixels = kMetafileLongSide;

}  // namespace

// Measures the box after the painter's transform, so one logical box can be huge under one mapping
// and ordinary under another. The answer is only meaningful while the logical transform is still
// set.
bool WmfPlayer::IsHuge(const QRectF& box) const {
  const QRectF onPicture = painter_.transform().mapRect(box);
  return std::max(onPicture.width(), onPicture.height()) > kLargestCurvePixels;
}

// Qt cuts a curve into straight pieces by its size in pixels, so a curve millions of pixels wide
// would cost millions of pieces; one far larger than the picture gets a fixed number instead.
void WmfPlayer::AddArc(QPainterPath& path, const QRectF& box, double start, double span,
                       bool fromCurrentPoint) const {
  // arcTo first draws a line from the current point to the start of the arc. A pie wants that line
  // as its first radius; other shapes must move to the start to avoid it.
  if (!IsHuge(box)) {
    if (!fromCurrentPoint) path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    return;
  }
  // 64 pieces need 65 points, hence the inclusive loop; a full ellipse then turns 5.625 degrees
  // per piece.
  constexpr int kPieces = 64;
  for (int i = 0; i <= kPieces; ++i) {
    const double angle = qDegreesToRadians(start + span * i / kPieces);
    // The sine is subtracted because y grows downward while angles run counter-clockwise, as in
    // arcTo: 90 degrees gives the top of the box.
    const QPointF point(box.center().x() + box.width() / 2 * std::cos(angle),
                        box.center().y() - box.height() / 2 * std::sin(angle));
    if (i == 0 && !fromCurrentPoint) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
}

// Sets pen and brush from the state and the drawing mode. False means nothing may be drawn, so
// callers must skip their painter calls. It changes copies only, so later records still find the
// selected pen and brush.
bool WmfPlayer::PreparePainter(bool filled) {
  if (state_.drawMode == kDrawNothing) return false;
  QPen pen = state_.pen;
  // A pen wider than the picture covers it whole whatever its width; a wider one only costs.
  const QTransform& toPicture = painter_.transform();
  // The larger of the two axis scales: 2 pixels per unit across and 3 down give 3.
  const double pixelsPerUnit = std::max(std::hypot(toPicture.m11(), toPicture.m12()),
                                        std::hypot(toPicture.m21(), toPicture.m22()));
  // With a scale of zero the product is zero and the test fails, so the division below never
  // divides by zero.
  if (pen.widthF() * pixelsPerUnit > kWidestPenPixels)
    pen.setWidthF(kWidestPenPixels / pixelsPerUnit);
  QBrush brush = filled ? state_.brush : QBrush(Qt::NoBrush);
  // Black and white modes replace the colours but keep the styles: a hatch stays a hatch, and an
  // empty brush stays empty.
  if (state_.drawMode == kDrawBlack || state_.drawMode == kDrawWhite) {
    const QColor colour = state_.drawMode == kDrawBlack ? Qt::black : Qt::white;
    pen.setColor(colour);
    if (brush.style() != Qt::NoBrush) brush.setColor(colour);
  }
  painter_.setPen(pen);
  painter_.setBrush(brush);
  return true;
}

// Qt draws a path with points millions of pixels away through a slow general clipper, so such a
// path is cut to a rectangle around the picture first and drawn in pixels. The rectangle lies
// farther out than the widest pen reaches, so the cut edges never show.
void WmfPlayer::DrawShape(const QPainterPath& path, bool filled) {
  // The box is in logical units; IsHuge maps it itself.
  if (!IsHuge(path.boundingRect())) {
    DrawInPlace(path, filled);
    return;
  }
  const QTransform toPicture = painter_.transform();
  // Half the widest pen is as far as a stroke reaches from its edge; two pixels are added to
  // spare.
  const double margin = kWidestPenPixels / 2 + 2;
  const QRectF keep = target_.adjusted(-margin, -margin, margin, margin);
  QPainterPath cut;
  // A new path starts with the odd-even rule, so the rule of the original has to be carried over
  // or overlapping polygons would fill differently.
  cut.setFillRule(path.fillRule());
  for (const QPolygonF& polygon : path.toSubpathPolygons(toPicture)) {
    if (filled) {
      cut.addPolygon(ClipPolygon(polygon, keep));
      cut.closeSubpath();
      continue;
    }
    // An open line is cut segment by segment, since clipping it as a polygon would add edges along
    // the rectangle.
    for (qsizetype i = 1; i < polygon.size(); ++i) {
      QLineF line(polygon[i - 1], polygon[i]);
      if (!ClipLine(line, keep)) continue;
      // A new subpath starts only where the cut left a gap; segments that still meet stay one line
      // and keep their pen joins.
      if (cut.elementCount() == 0 || cut.currentPosition() != line.p1()) cut.moveTo(line.p1());
      cut.lineTo(line.p2());
    }
  }
  // The pen in the state is swapped for one measured in pixels until the last line puts it back,
  // so nothing in between may return early.
  const QPen logicalPen = state_.pen;
  const double pixelsPerUnit = std::max(std::hypot(toPicture.m11(), toPicture.m12()),
                                        std::hypot(toPicture.m21(), toPicture.m22()));
  // With the transform reset, one unit is one pixel: a pen 3 units wide at 20 pixels per unit must
  // become 60. Width zero is Qt's hairline and stays.
  if (state_.pen.widthF() > 0) state_.pen.setWidthF(state_.pen.widthF() * pixelsPerUnit);
  painter_.save();
  painter_.resetTransform();
  DrawInPlace(cut, filled);
  painter_.restore();
  state_.pen = logicalPen;
}

void WmfPlayer::DrawInPlace(const QPainterPath& path, bool filled) {
  if (filled) {
    DrawFilled(path);
  } else if (PreparePainter(false)) {
    painter_.drawPath(path);
  }
}

// Hatches in the opaque background mode fill their gaps with the background colour.
void WmfPlayer::DrawFilled(const QPainterPath& path) {
  // Must run first: the style below is read back from the brush it sets on the painter.
  if (!PreparePainter(true)) return;
  const Qt::BrushStyle style = painter_.brush().style();
  if (state_.opaqueBackground && style >= Qt::HorPattern && style <= Qt::DiagCrossPattern)
    painter_.fillPath(path, state_.backgroundColour);
  painter_.drawPath(path);
}

// True means the record is a shape record, even when it is too short and draws nothing; false
// leaves it to the caller.
bool WmfPlayer::PlayShape(const WmfRecord& record) {
  QPainterPath path;
  path.setFillRule(state_.fillRule);
  switch (record.Function()) {
    // The position moves on even when the drawing mode suppresses the line, because later lines
    // start from it.
    case kLineTo: {
      const QPointF to = record.Point(0);
      path.moveTo(state_.position);
      path.lineTo(to);
      DrawShape(path, false);
      state_.position = to;
      return true;
    }
    case kRectangle:
      path.addRect(record.Rect(0));
      DrawShape(path, true);
      return true;
    case kRoundRect:
      // A huge rounded rectangle gets square corners, which avoids its curves. Otherwise words 0
      // and 1 hold the corner's full height and width, halved into the radii Qt expects.
      if (IsHuge(record.Rect(2))) {
        path.addRect(record.Rect(2));
      } else {
        path.addRoundedRect(record.Rect(2), std::abs(record.Short(1)) / 2.0,
                            std::abs(record.Short(0)) / 2.0);
      }
      DrawShape(path, true);
      return true;
    case kEllipse:
      AddArc(path, record.Rect(0), 0, 360, false);
      path.closeSubpath();
      DrawShape(path, true);
      return true;
    case kArc:
    case kPie:
    case kChord: {
      // The box comes last in the record; the end point is at word 0 and the start point at word
      // 2.
      const QRectF box = record.Rect(4);
      const double start = QLineF(box.center(), record.Point(2)).angle();
      double span = QLineF(box.center(), record.Point(0)).angle() - start;
      // Keeps the sweep counter-clockwise: from 270 to 90 degrees the difference is -180, which
      // becomes 180. Equal angles give the full 360.
      if (span <= 0) span += 360;
      if (record.Function() == kPie) path.moveTo(box.center());
      AddArc(path, box, start, span, record.Function() == kPie);
      // Closing adds the second radius of a pie or the straight edge of a chord; an arc stays open
      // and unfilled.
      if (record.Function() != kArc) path.closeSubpath();
      DrawShape(path, record.Function() != kArc);
      return true;
    }
    case kPolygon:
    case kPolyline: {
      // A negative count is taken as zero. Three points need seven words, and these points are
      // stored x first, unlike those Point() reads.
      const int count = std::max<int>(record.Short(0), 0);
      if (!record.Has(1 + 2 * qsizetype{count})) return true;
      QPolygonF points;
      points.reserve(count);
      for (int i = 0; i < count; ++i)
        points.append(QPointF(record.Short(1 + 2 * i), record.Short(2 + 2 * i)));
      path.addPolygon(points);
      if (record.Function() == kPolygon) path.closeSubpath();
      DrawShape(path, record.Function() == kPolygon);
      return true;
    }
    case kPolyPolygon: {
      const int polygons = record.Word(0);
      if (!record.Has(1 + qsizetype{polygons})) return true;
      // All the counts precede all the points: with two polygons of 3 and 4 points, the points
      // start at word 3 and the second polygon at word 9.
      qsizetype at = 1 + polygons;
      for (int p = 0; p < polygons; ++p) {
        const int count = record.Word(1 + p);
        // Returning here drops the whole record, including polygons already read, since drawing
        // happens once at the end.
        if (!record.Has(at + 2 * qsizetype{count})) return true;
        QPolygonF points;
        points.reserve(count);
        for (int i = 0; i < count; ++i, at += 2)
          points.append(QPointF(record.Short(at), record.Short(at + 1)));
        // All polygons share one path so that the fill rule works across them and an inner one can
        // become a hole.
        path.addPolygon(points);
        path.closeSubpath();
      }
      DrawShape(path, true);
      return true;
    }
    case kSetPixel:
      // The colour fills words 0 and 1, the point words 2 and 3. The square is one logical unit,
      // so it scales with the picture.
      if (state_.drawMode != kDrawNothing)
        painter_.fillRect(QRectF(record.Point(2), QSizeF(1, 1)), record.Colour(0));
      return true;
    default:
      return false;
  }
}
