#include "platform/AliasedPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

// Hands every drawing on to a painter on the picture, with the state the outer painter has but
// antialiasing off. It claims every feature, so that the outer painter passes shapes, transforms
// and brushes on as they are instead of breaking them down.
class AliasedPaintEngine : public QPaintEngine {
 public:
  explicit AliasedPaintEngine(QImage& image) : QPaintEngine(AllFeatures), image_(image) {}

  bool begin(QPaintDevice*) override {
    if (!painter_.begin(&image_)) return false;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    return true;
  }
  bool end() override { return painter_.end(); }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    // The transform first: a clip comes in the coordinates of the transform it was set under.
    if (dirty & DirtyTransform) painter_.setTransform(state.transform());
    if (dirty & DirtyPen) pen_ = state.pen();
    if (dirty & (DirtyPen | DirtyTransform)) painter_.setPen(ThinPenAsLine(pen_));
    if (dirty & DirtyBrush) painter_.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin) painter_.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyBackground) painter_.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) painter_.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyFont) painter_.setFont(state.font());
    if (dirty & DirtyClipPath) painter_.setClipPath(state.clipPath(), state.clipOperation());
    if (dirty & DirtyClipRegion) painter_.setClipRegion(state.clipRegion(), state.clipOperation());
    if (dirty & DirtyClipEnabled) painter_.setClipping(state.isClipEnabled());
    if (dirty & DirtyCompositionMode) painter_.setCompositionMode(state.compositionMode());
    if (dirty & DirtyOpacity) painter_.setOpacity(state.opacity());
    if (dirty & DirtyHints) {
      painter_.setRenderHints(state.renderHints());
      painter_.setRenderHints(~state.renderHints(), false);
      painter_.setRenderHint(QPainter::Antialiasing, false);
    }
  }

  // A pen under one and a half pixels wide draws, without antialiasing, about the pixels a
  // one-pixel line does; as such a line it is drawn directly, not as an outline filled, which
  // costs a fill of its own for every edge.
  QPen ThinPenAsLine(QPen pen) const {
    const QTransform& toPixels = painter_.transform();
    const double scale = std::max(std::hypot(toPixels.m11(), toPixels.m12()),
                                  std::hypot(toPixels.m21(), toPixels.m22()));
    if (pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.widthF() * scale < 1.5) {
      pen.setWidth(0);
    }
    return pen;
  }

  void drawPath(const QPainterPath& path) override { painter_.drawPath(path); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    switch (mode) {
      case PolylineMode:
        painter_.drawPolyline(points, count);
        break;
      case ConvexMode:
        painter_.drawConvexPolygon(points, count);
        break;
      case WindingMode:
        painter_.drawPolygon(points, count, Qt::WindingFill);
        break;
      case OddEvenMode:
        painter_.drawPolygon(points, count, Qt::OddEvenFill);
        break;
    }
  }
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
    painter_.drawPixmap(target, pixmap, source);
  }
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    painter_.drawImage(target, image, source, flags);
  }
  void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap,
                       const QPointF& offset) override {
    painter_.drawTiledPixmap(target, pixmap, offset);
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    painter_.drawTextItem(at, item);
  }

 private:
  QImage& image_;
  QPainter painter_;
  QPen pen_;
};

AliasedPicture::AliasedPicture(QImage& image)
    : image_(image), engine_(std::make_unique<AliasedPaintEngine>(image)) {}

AliasedPicture::~AliasedPicture() = default;

QPaintEngine* AliasedPicture::paintEngine() const {
  return engine_.get();
}

int AliasedPicture::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return image_.width();
    case PdmHeight:
      return image_.height();
    case PdmWidthMM:
      return image_.widthMM();
    case PdmHeightMM:
      return image_.heightMM();
    case PdmNumColors:
      return image_.colorCount();
    case PdmDepth:
      return image_.depth();
    case PdmDpiX:
      return image_.logicalDpiX();
    case PdmDpiY:
      return image_.logicalDpiY();
    case PdmPhysicalDpiX:
      return image_.physicalDpiX();
    case PdmPhysicalDpiY:
      return image_.physicalDpiY();
    case PdmDevicePixelRatio:
      return image_.devicePixelRatio() >= 1 ? static_cast<int>(image_.devicePixelRatio()) : 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(image_.devicePixelRatio() * devicePixelRatioFScale());
  }
  return 0;
}
