#include "platform/WmfPlayer.h"

#include <QLineF>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/Metafile.h"
#include "platform/WmfBitmap.h"

namespace {

using namespace wmf;

constexpr int kIsotropic = 7;
constexpr double kLargestCurvePixels = 8.0 * kMetafileLongSide;
constexpr double kWidestPenPixels = kMetafileLongSide;
constexpr std::size_t kMostSavedStates = 256;

// The polygon cut to `keep` (Sutherland and Hodgman: one edge of the rectangle after another).
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF& keep) {
  const auto clipBy = [&polygon](auto inside, auto crossing) {
    QPolygonF result;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
      const QPointF from = polygon[(i + polygon.size() - 1) % polygon.size()];
      const QPointF to = polygon[i];
      if (inside(to)) {
        if (!inside(from)) result.append(crossing(from, to));
        result.append(to);
      } else if (inside(from)) {
        result.append(crossing(from, to));
      }
    }
    polygon = result;
  };
  const auto atX = [](double x) {
    return [x](QPointF a, QPointF b) {
      return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
  };
  const auto atY = [](double y) {
    return [y](QPointF a, QPointF b) {
      return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
  };
  clipBy([&](QPointF p) { return p.x() >= keep.left(); }, atX(keep.left()));
  clipBy([&](QPointF p) { return p.x() <= keep.right(); }, atX(keep.right()));
  clipBy([&](QPointF p) { return p.y() >= keep.top(); }, atY(keep.top()));
  clipBy([&](QPointF p) { return p.y() <= keep.bottom(); }, atY(keep.bottom()));
  return polygon;
}

// The part of the line inside `keep` (Liang and Barsky); false when none is.
bool ClipLine(QLineF& line, const QRectF& keep) {
  double enter = 0;
  double leave = 1;
  const double dx = line.dx();
  const double dy = line.dy();
  const double sides[4][2] = {{-dx, line.x1() - keep.left()},
                              {dx, keep.right() - line.x1()},
                              {-dy, line.y1() - keep.top()},
                              {dy, keep.bottom() - line.y1()}};
  for (const auto& [towards, room] : sides) {
    if (towards == 0) {
      if (room < 0) return false;
      continue;
    }
    const double t = room / towards;
    if (towards < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  line = QLineF(line.pointAt(enter), line.pointAt(leave));
  return true;
}

QPen PenOf(const WmfRecord& record) {
  const int style = record.Word(0);
  QPen pen(record.Colour(3), record.Short(1) < 0 ? 0 : record.Short(1));
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                             Qt::SolidLine};
  pen.setStyle((style & 0x0F) < 7 ? kStyles[style & 0x0F] : Qt::SolidLine);
  const int cap = style & 0x0F00;
  pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
  const int join = style & 0xF000;
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

QBrush BrushOf(const WmfRecord& record) {
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
  switch (record.Word(0)) {
    case 0:
      return QBrush(record.Colour(1));
    case 2:
      return QBrush(record.Colour(1),
                    record.Word(3) < 6 ? kHatches[record.Word(3)] : Qt::SolidPattern);
    default:
      return QBrush(Qt::NoBrush);
  }
}

WmfFont FontOf(const WmfRecord& record) {
  WmfFont font;
  font.height = record.Short(0);
  font.escapement = record.Short(2);
  font.weight = record.Short(4);
  font.italic = (record.Word(5) & 0xFF) != 0;
  font.underline = (record.Word(5) >> 8) != 0;
  font.strikeOut = (record.Word(6) & 0xFF) != 0;
  QByteArrayView face = record.BytesFrom(9);
  face = face.first(std::min<qsizetype>(32, face.size()));
  const qsizetype end = face.indexOf('\0');
  font.face = QString::fromLatin1(end < 0 ? face : face.first(end));
  return font;
}

}  // namespace

WmfPlayer::WmfPlayer(QPainter& painter, QRectF window, QRectF target, int objectCount)
    : painter_(painter), target_(target), objects_(static_cast<std::size_t>(objectCount)) {
  for (int slot = 0; slot < objectCount; ++slot) freeSlots_.insert(slot);
  state_.windowOrigin = window.topLeft();
  state_.windowExtent = window.size();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  ApplyWindow();
}

void WmfPlayer::Play(const WmfRecord& record) {
  if (PlayState(record) || PlayObject(record) || PlayShape(record) || PlayBitmap(record)) return;
  if (record.Function() == kTextOut || record.Function() == kExtTextOut)
    PlayText(record, record.Function() == kExtTextOut);
}

void WmfPlayer::ApplyWindow() {
  const QSizeF window = state_.windowExtent;
  if (window.width() == 0 || window.height() == 0) return;
  // The viewport's size belongs to the device the file was recorded on; only its direction
  // counts here, since the window always fills the picture.
  double scaleX = target_.width() / window.width();
  double scaleY = target_.height() / window.height();
  if (state_.viewportExtent.width() < 0) scaleX = -scaleX;
  if (state_.viewportExtent.height() < 0) scaleY = -scaleY;
  if (state_.mapMode == kIsotropic) {
    const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
    scaleX = std::copysign(scale, scaleX);
    scaleY = std::copysign(scale, scaleY);
  }
  // The window's middle lands on the picture's middle, whichever way its axes run.
  const QPointF middle = state_.windowOrigin + QPointF(window.width() / 2, window.height() / 2);
  QTransform transform;
  transform.translate(target_.center().x(), target_.center().y());
  transform.scale(scaleX, scaleY);
  transform.translate(-middle.x(), -middle.y());
  painter_.setTransform(transform);
}

bool WmfPlayer::PlayState(const WmfRecord& record) {
  switch (record.Function()) {
    case kSaveDc:
      if (saved_.size() < kMostSavedStates) {
        saved_.push_back(state_);
        painter_.save();
      }
      return true;
    case kRestoreDc: {
      const int back = record.Short(0) < 0 ? -record.Short(0) : 1;
      for (int i = 0; i < back && !saved_.empty(); ++i) {
        state_ = saved_.back();
        saved_.pop_back();
        painter_.restore();
      }
      ApplyWindow();
      return true;
    }
    case kSetBkMode:
      state_.opaqueBackground = record.Word(0) == 2;
      return true;
    case kSetMapMode:
      state_.mapMode = record.Word(0);
      ApplyWindow();
      return true;
    case kSetRop2:
      state_.drawMode = record.Word(0);
      return true;
    case kSetPolyFillMode:
      state_.fillRule = record.Word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      return true;
    case kSetTextAlign:
      state_.textAlign = record.Word(0);
      return true;
    case kSetBkColor:
      state_.backgroundColour = record.Colour(0);
      return true;
    case kSetTextColor:
      state_.textColour = record.Colour(0);
      return true;
    case kSetWindowOrg:
      state_.windowOrigin = record.Point(0);
      ApplyWindow();
      return true;
    case kSetWindowExt:
      state_.windowExtent = QSizeF(record.Short(1), record.Short(0));
      ApplyWindow();
      return true;
    case kSetViewportExt:
      state_.viewportExtent = QSizeF(record.Short(1), record.Short(0));
      ApplyWindow();
      return true;
    case kSetViewportOrg:
      return true;
    case kMoveTo:
      state_.position = record.Point(0);
      return true;
    case kIntersectClipRect:
      painter_.setClipRect(record.Rect(0), Qt::IntersectClip);
      return true;
    case kExcludeClipRect: {
      QPainterPath outside;
      outside.setFillRule(Qt::OddEvenFill);
      outside.addRect(painter_.transform().inverted().mapRect(target_));
      outside.addRect(record.Rect(0));
      painter_.setClipPath(outside, Qt::IntersectClip);
      return true;
    }
    default:
      return false;
  }
}

bool WmfPlayer::PlayObject(const WmfRecord& record) {
  switch (record.Function()) {
    case kCreatePen:
      AddObject(PenOf(record));
      return true;
    case kCreateBrush:
      AddObject(BrushOf(record));
      return true;
    case kCreateFont:
      AddObject(FontOf(record));
      return true;
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateDibPatternBrush:
    case kCreateRegion:
      AddObject(OtherObject{});
      return true;
    case kSelectObject:
      SelectObject(record.Word(0));
      return true;
    case kDeleteObject: {
      const int index = record.Word(0);
      if (index < static_cast<int>(objects_.size())) {
        objects_[static_cast<std::size_t>(index)] = std::monostate{};
        freeSlots_.insert(index);
      }
      return true;
    }
    default:
      return false;
  }
}

// A new object takes the lowest free slot, as the records that select it by number expect. With
// no slot left the object is dropped, and so is what a record selecting it would have changed.
void WmfPlayer::AddObject(Object object) {
  if (freeSlots_.empty()) return;
  const int slot = *freeSlots_.begin();
  freeSlots_.erase(freeSlots_.begin());
  objects_[static_cast<std::size_t>(slot)] = std::move(object);
}

void WmfPlayer::SelectObject(int index) {
  if (index >= static_cast<int>(objects_.size())) return;
  const Object& object = objects_[static_cast<std::size_t>(index)];
  if (const auto* pen = std::get_if<QPen>(&object)) state_.pen = *pen;
  if (const auto* brush = std::get_if<QBrush>(&object)) state_.brush = *brush;
  if (const auto* font = std::get_if<WmfFont>(&object)) state_.font = *font;
}

bool WmfPlayer::IsHuge(const QRectF& box) const {
  const QRectF onPicture = painter_.transform().mapRect(box);
  return std::max(onPicture.width(), onPicture.height()) > kLargestCurvePixels;
}

// Qt cuts a curve into straight pieces by its size in pixels, so a curve millions of pixels wide
// would cost millions of pieces; one far larger than the picture gets a fixed number instead.
void WmfPlayer::AddArc(QPainterPath& path, const QRectF& box, double start, double span,
                       bool fromCurrentPoint) const {
  if (!IsHuge(box)) {
    if (!fromCurrentPoint) path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    return;
  }
  constexpr int kPieces = 64;
  for (int i = 0; i <= kPieces; ++i) {
    const double angle = qDegreesToRadians(start + span * i / kPieces);
    const QPointF point(box.center().x() + box.width() / 2 * std::cos(angle),
                        box.center().y() - box.height() / 2 * std::sin(angle));
    if (i == 0 && !fromCurrentPoint) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
}

bool WmfPlayer::PreparePainter(bool filled) {
  if (state_.drawMode == kDrawNothing) return false;
  QPen pen = state_.pen;
  // A pen wider than the picture covers it whole whatever its width; a wider one only costs.
  const QTransform& toPicture = painter_.transform();
  const double pixelsPerUnit = std::max(std::hypot(toPicture.m11(), toPicture.m12()),
                                        std::hypot(toPicture.m21(), toPicture.m22()));
  if (pen.widthF() * pixelsPerUnit > kWidestPenPixels)
    pen.setWidthF(kWidestPenPixels / pixelsPerUnit);
  QBrush brush = filled ? state_.brush : QBrush(Qt::NoBrush);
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
  if (!IsHuge(path.boundingRect())) {
    if (filled) {
      DrawFilled(path);
    } else if (PreparePainter(false)) {
      painter_.drawPath(path);
    }
    return;
  }
  const QTransform toPicture = painter_.transform();
  const double margin = kWidestPenPixels / 2 + 2;
  const QRectF keep = target_.adjusted(-margin, -margin, margin, margin);
  QPainterPath cut;
  cut.setFillRule(path.fillRule());
  for (const QPolygonF& polygon : path.toSubpathPolygons(toPicture)) {
    if (filled) {
      cut.addPolygon(ClipPolygon(polygon, keep));
      cut.closeSubpath();
      continue;
    }
    for (qsizetype i = 1; i < polygon.size(); ++i) {
      QLineF line(polygon[i - 1], polygon[i]);
      if (!ClipLine(line, keep)) continue;
      if (cut.elementCount() == 0 || cut.currentPosition() != line.p1()) cut.moveTo(line.p1());
      cut.lineTo(line.p2());
    }
  }
  const QPen logicalPen = state_.pen;
  const double pixelsPerUnit = std::max(std::hypot(toPicture.m11(), toPicture.m12()),
                                        std::hypot(toPicture.m21(), toPicture.m22()));
  if (state_.pen.widthF() > 0) state_.pen.setWidthF(state_.pen.widthF() * pixelsPerUnit);
  painter_.save();
  painter_.resetTransform();
  DrawShape(cut, filled);
  painter_.restore();
  state_.pen = logicalPen;
}

// Hatches in the opaque background mode fill their gaps with the background colour.
void WmfPlayer::DrawFilled(const QPainterPath& path) {
  if (!PreparePainter(true)) return;
  const Qt::BrushStyle style = painter_.brush().style();
  if (state_.opaqueBackground && style >= Qt::HorPattern && style <= Qt::DiagCrossPattern)
    painter_.fillPath(path, state_.backgroundColour);
  painter_.drawPath(path);
}

bool WmfPlayer::PlayShape(const WmfRecord& record) {
  QPainterPath path;
  path.setFillRule(state_.fillRule);
  switch (record.Function()) {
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
      const QRectF box = record.Rect(4);
      const double start = QLineF(box.center(), record.Point(2)).angle();
      double span = QLineF(box.center(), record.Point(0)).angle() - start;
      if (span <= 0) span += 360;
      if (record.Function() == kPie) path.moveTo(box.center());
      AddArc(path, box, start, span, record.Function() == kPie);
      if (record.Function() != kArc) path.closeSubpath();
      DrawShape(path, record.Function() != kArc);
      return true;
    }
    case kPolygon:
    case kPolyline: {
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
      qsizetype at = 1 + polygons;
      for (int p = 0; p < polygons; ++p) {
        const int count = record.Word(1 + p);
        if (!record.Has(at + 2 * qsizetype{count})) return true;
        QPolygonF points;
        points.reserve(count);
        for (int i = 0; i < count; ++i, at += 2)
          points.append(QPointF(record.Short(at), record.Short(at + 1)));
        path.addPolygon(points);
        path.closeSubpath();
      }
      DrawShape(path, true);
      return true;
    }
    case kSetPixel:
      if (state_.drawMode != kDrawNothing)
        painter_.fillRect(QRectF(record.Point(2), QSizeF(1, 1)), record.Colour(0));
      return true;
    default:
      return false;
  }
}
