#include "rules/snake.h"

namespace {

constexpr DWORD kHeadFor[4] = {kHeadUp, kHeadRight, kHeadDown, kHeadLeft};

// The body piece an old head becomes, by the direction it came from and the one it turns to.
// A turn back never reaches this table.
constexpr DWORD kBodyFor[4][4] = {
    /* from up    */ {kStraightDown, kBendBottomRight, 0, kBendLeftBottom},
    /* from right */ {kBendLeftTop, kStraightAcross, kBendLeftBottom, 0},
    /* from down  */ {0, kBendTopRight, kStraightDown, kBendLeftTop},
    /* from left  */ {kBendTopRight, 0, kBendBottomRight, kStraightAcross},
};

constexpr std::int32_t kStepX[4] = {0, 1, 0, -1};
constexpr std::int32_t kStepY[4] = {-1, 0, 1, 0};

// The tail piece points away from the neighbour toward the head.
DWORD TailPiece(const SnakeCell& tail, const SnakeCell& towardHead) {
  if (towardHead.y > tail.y) return kTailBodyBelow;
  if (towardHead.x < tail.x) return kTailBodyLeft;
  if (towardHead.x > tail.x) return kTailBodyRight;
  return kTailBodyAbove;
}

}  // namespace

void CSnake::Reset() {
  cells_.clear();
  pendingGrowth_ = 0;
  cells_.push_front(SnakeCell{kHeadUp, kStartX, kStartY});
  direction_ = kUp;
  pendingGrowth_ += kGrowthPerReset;
}

void CSnake::Move(Direction requested) {
  if (cells_.empty()) return;
  Direction d = requested == Opposite(direction_) ? direction_ : requested;
  SnakeCell& oldHead = cells_.front();
  SnakeCell newHead{kHeadFor[d], oldHead.x + kStepX[d], oldHead.y + kStepY[d]};
  oldHead.sprite = kBodyFor[direction_][d];

  if (pendingGrowth_ > 0) {
    --pendingGrowth_;
  } else if (cells_.size() >= 2) {
    SnakeCell& newTail = cells_[cells_.size() - 2];
    newTail.sprite = TailPiece(newTail, cells_.size() >= 3 ? cells_[cells_.size() - 3] : newHead);
    cells_.pop_back();
  } else {
    cells_.pop_back();  // a one-cell snake simply moves
  }
  cells_.push_front(newHead);
  direction_ = d;
}

bool CSnake::HitsItself() const {
  if (cells_.empty()) return false;
  const SnakeCell& head = cells_.front();
  for (std::size_t i = 1; i < cells_.size(); ++i) {
    if (cells_[i].x == head.x && cells_[i].y == head.y) return true;
  }
  return false;
}

bool CSnake::Covers(std::int32_t x, std::int32_t y) const {
  for (const SnakeCell& cell : cells_) {
    if (cell.x == x && cell.y == y) return true;
  }
  return false;
}
