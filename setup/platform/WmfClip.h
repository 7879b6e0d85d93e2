#pragma once
// Cutting polygons and lines to a rectangle, for shapes far larger than the picture.

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

// The closed polygon cut to `keep`; its cut edges run along the rectangle's sides.
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF& keep);

// Shortens `line` to its part inside `keep`; false when no part is.
bool ClipLine(QLineF& line, const QRectF& keep);
