/*
 * Cuts polygons and single lines to a rectangle whose edges count as inside. The polygon is
 * trimmed by four half planes in turn, each pass working on the result of the one before. The line
 * is instead narrowed to the one parameter range that satisfies all four sides.
 */
#include "platform/WmfClip.h"

#include <algorithm>

// Sutherland and Hodgman: one side of the rectangle after another.
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF& keep) {
  const auto clipBy = [&polygon](auto inside, auto crossing) {
    QPolygonF result;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
      // For the first point this is the last one, which closes the polygon.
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
      // Called only for an edge with one end inside and one outside, so the two x values differ
      // and the divisor is not zero.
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

// Liang and Barsky: the line's parameter range inside each side's half plane.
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
    // The line runs parallel to this side, so it lies wholly within it or wholly beyond it.
    if (towards == 0) {
      if (room < 0) return false;
      continue;
    }
    // For x from -10 to 10 and a rectangle from 0 to 5, the left side gives -10 / -20 = 0.5 as
    // entry and the right side 15 / 20 = 0.75 as exit, which leaves 0 to 5.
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
