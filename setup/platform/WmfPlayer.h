#pragma once
// Plays the records of a Windows metafile on a QPainter, with the exact colours the records give.
// Only what a record draws reaches the painter: no font is looked up unless a record draws text.

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <set>
#include <variant>
#include <vector>

#include "platform/WmfRecords.h"

struct WmfFont {
  int height = 0;
  int escapement = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  QString face;
};

class WmfPlayer {
 public:
  // Maps the logical rectangle `window` onto `target`, until a record sets another window.
  WmfPlayer(QPainter& painter, QRectF window, QRectF target, int objectCount);
  // Undoes the painter states that saving records left open.
  ~WmfPlayer();
  WmfPlayer(const WmfPlayer&) = delete;
  WmfPlayer& operator=(const WmfPlayer&) = delete;

  void Play(const WmfRecord& record);

 private:
  // Drawing modes that change what the pen and brush do; the others copy them.
  static constexpr int kDrawBlack = 1;
  static constexpr int kDrawNothing = 11;
  static constexpr int kDrawCopy = 13;
  static constexpr int kDrawWhite = 16;

  struct OtherObject {};  // palettes, regions, pattern brushes: they hold a slot, draw nothing
  using Object = std::variant<std::monostate, QPen, QBrush, WmfFont, OtherObject>;

  struct State {
    QPen pen{QColor(0, 0, 0), 0};
    QBrush brush{QColor(255, 255, 255)};
    WmfFont font;
    QColor textColour{0, 0, 0};
    QColor backgroundColour{255, 255, 255};
    bool opaqueBackground = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int drawMode = kDrawCopy;
    int mapMode = 1;
    QPointF windowOrigin;
    QSizeF windowExtent;
    QSizeF viewportExtent{1, 1};
    QPointF position;
  };

  bool PlayState(const WmfRecord& record);
  bool PlayObject(const WmfRecord& record);
  bool PlayShape(const WmfRecord& record);
  bool PlayBitmap(const WmfRecord& record);
  void PlayText(const WmfRecord& record, bool extended);

  void AddObject(Object object);
  void SelectObject(int index);
  void ApplyWindow();
  // Whether `box` is far larger than the picture once drawn.
  bool IsHuge(const QRectF& box) const;
  void AddArc(QPainterPath& path, const QRectF& box, double start, double span,
              bool fromCurrentPoint) const;
  // Sets pen and brush as the drawing mode wants them; false when nothing is to be drawn.
  bool PreparePainter(bool filled);
  void DrawShape(const QPainterPath& path, bool filled);
  void DrawInPlace(const QPainterPath& path, bool filled);
  void DrawFilled(const QPainterPath& path);
  void DrawText(QPointF reference, const QString& text, const std::vector<double>& advances);

  QPainter& painter_;
  QRectF target_;
  State state_;
  std::vector<State> saved_;
  std::vector<Object> objects_;
  std::set<int> freeSlots_;
};
