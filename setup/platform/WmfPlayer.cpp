/*
 * Plays metafile records on a QPainter. Play offers a record to the state, object, shape and
 * bitmap handlers until one takes it, with text last. State records change state_ and, where they
 * concern the mapping, rebuild the painter's transform through ApplyWindow. Object records fill
 * numbered slots, and selecting a slot copies its pen, brush or font into state_. Saving pushes
 * state_ and the painter's own state together, and the two stacks must stay in step. Records have
 * to be played in file order, since they build on the state left by earlier ones.
 */
#include "platform/WmfPlayer.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {
using namespace wmf;

constexpr int kIsotropic = 7;
constexpr std::size_t kMostSavedStates = 256;

QPen PenOf(const WmfRecord& record) {
  const int style = record.Word(0);
  // A negative width becomes 0, which Qt draws one pixel wide whatever the transform.
  QPen pen(record.Colour(3), record.Short(1) < 0 ? 0 : record.Short(1));
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                             Qt::SolidLine};
  // The style word packs line, cap and join: 0x0201 gives a dashed line with flat caps and round
  // joins. Line styles past the table become solid instead of reading beyond it.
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
    // Kinds other than solid and hatched fill nothing.
    default:
      return QBrush(Qt::NoBrush);
  }
}

WmfFont FontOf(const WmfRecord& record) {
  WmfFont font;
  font.height = record.Short(0);
  font.escapement = record.Short(2);
  font.weight = record.Short(4);
  // Words 5 and 6 pack two one-byte flags each, low byte first: 0x0100 in word 5 means underlined
  // but not italic.
  font.italic = (record.Word(5) & 0xFF) != 0;
  font.underline = (record.Word(5) >> 8) != 0;
  font.strikeOut = (record.Word(6) & 0xFF) != 0;
  QByteArrayView face = record.BytesFrom(9);
  face = face.first(std::min<qsizetype>(32, face.size()));
  // The name ends at its first zero byte or, without one, after at most 32 bytes. fromLatin1
  // copies it, so the font does not depend on the record's bytes.
  const qsizetype end = face.indexOf('\0');
  font.face = QString::fromLatin1(end < 0 ? face : face.first(end));
  return font;
}

}  // namespace

// The painter is held by reference and must outlive the player, whose destructor may still restore
// states on it. `objectCount` must not be negative, as it sizes the slot table.
WmfPlayer::WmfPlayer(QPainter& painter, QRectF window, QRectF target, int objectCount)
    : painter_(painter), target_(target), objects_(static_cast<std::size_t>(objectCount)) {
  for (int slot = 0; slot < objectCount; ++slot) freeSlots_.insert(slot);
  state_.windowOrigin = window.topLeft();
  state_.windowExtent = window.size();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  ApplyWindow();
}

WmfPlayer::~WmfPlayer() {
  for (; !saved_.empty(); saved_.pop_back()) painter_.restore();
}

void WmfPlayer::Play(const WmfRecord& record) {
  if (PlayState(record) || PlayObject(record) || PlayShape(record) || PlayBitmap(record)) return;
  if (record.Function() == kTextOut || record.Function() == kExtTextOut)
    PlayText(record, record.Function() == kExtTextOut);
}

void WmfPlayer::ApplyWindow() {
  const QSizeF window = state_.windowExtent;
  // An empty window would divide by zero below; the transform set before stays in force until a
  // usable extent arrives.
  if (window.width() == 0 || window.height() == 0) return;
  // The viewport's size belongs to the device the file was recorded on; only its direction
  // counts here, since the window always fills the picture.
  double scaleX = target_.width() / window.width();
  double scaleY = target_.height() / window.height();
  if (state_.viewportExtent.width() < 0) scaleX = -scaleX;
  if (state_.viewportExtent.height() < 0) scaleY = -scaleY;
  if (state_.mapMode == kIsotropic) {
    // The smaller scale serves both axes, each keeping its direction. A window of 1000 x 500 on a
    // target of 200 x 200 has scales 0.2 and 0.4; with 0.2 for both, it covers 200 x 100 around
    // the centre.
    const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
    scaleX = std::copysign(scale, scaleX);
    scaleY = std::copysign(scale, scaleY);
  }
  // The window's middle lands on the picture's middle, whichever way its axes run.
  const QPointF middle = state_.windowOrigin + QPointF(window.width() / 2, window.height() / 2);
  // The call made last acts on a point first. With a window of 100 x 100 and a target of 200 x
  // 200, both at the origin, (75, 50) moves to (25, 0), scales to (50, 0) and lands on (150, 100).
  QTransform transform;
  transform.translate(target_.center().x(), target_.center().y());
  transform.scale(scaleX, scaleY);
  transform.translate(-middle.x(), -middle.y());
  painter_.setTransform(transform);
}

bool WmfPlayer::PlayState(const WmfRecord& record) {
  switch (record.Function()) {
    case kSaveDc:
      // Past the cap a save is skipped on both stacks alike, which keeps them paired and bounds
      // their memory.
      if (saved_.size() < kMostSavedStates) {
        saved_.push_back(state_);
        painter_.save();
      }
      return true;
    case kRestoreDc: {
      // A negative number steps back that many saves, so -2 pops two; other values count as one
      // step. The loop stops early when the stack runs empty.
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
      // The record stores the height before the width.
      state_.windowExtent = QSizeF(record.Short(1), record.Short(0));
      ApplyWindow();
      return true;
    case kSetViewportExt:
      state_.viewportExtent = QSizeF(record.Short(1), record.Short(0));
      ApplyWindow();
      return true;
    case kSetViewportOrg:
      // Claimed but without effect, since target_ alone decides where the picture goes.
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
      // target_ is mapped back to logical coordinates, those of the record's rectangle. Under the
      // odd-even rule that rectangle becomes a hole in the outer one.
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
      // The placeholder keeps the numbering right: without it, later objects would land in lower
      // slots than the file's select records name.
      AddObject(OtherObject{});
      return true;
    case kSelectObject:
      SelectObject(record.Word(0));
      return true;
    case kDeleteObject: {
      const int index = record.Word(0);
      // Numbers past the table are ignored. A deleted pen, brush or font stays in use if it was
      // selected, because state_ holds a copy.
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
  // The set is ordered, so its first element is the lowest slot: with 0 to 2 taken and 1 deleted,
  // the next object goes into 1.
  const int slot = *freeSlots_.begin();
  freeSlots_.erase(freeSlots_.begin());
  objects_[static_cast<std::size_t>(slot)] = std::move(object);
}

void WmfPlayer::SelectObject(int index) {
  if (index >= static_cast<int>(objects_.size())) return;
  const Object& object = objects_[static_cast<std::size_t>(index)];
  // At most one of these three matches; an empty slot or a placeholder matches none and leaves the
  // state as it was.
  if (const auto* pen = std::get_if<QPen>(&object)) state_.pen = *pen;
  if (const auto* brush = std::get_if<QBrush>(&object)) state_.brush = *brush;
  if (const auto* font = std::get_if<WmfFont>(&object)) state_.font = *font;
}
