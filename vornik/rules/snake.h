#pragma once
// The snake: its cells from head to tail, each with the picture drawn for it, its growth still to
// come and the direction of its last move. It knows nothing of walls or apples.

#include <cstdint>
#include <deque>

#include "platform/os/types.h"
#include "rules/grid.h"

// Picture ids of the snake's pieces (the "SNAKE" image resources).
constexpr DWORD kBendLeftTop = 116;
constexpr DWORD kBendTopRight = 117;
constexpr DWORD kStraightAcross = 118;
constexpr DWORD kBendLeftBottom = 119;
constexpr DWORD kStraightDown = 120;
constexpr DWORD kBendBottomRight = 121;
constexpr DWORD kHeadDown = 122;
constexpr DWORD kHeadLeft = 123;
constexpr DWORD kHeadRight = 124;
constexpr DWORD kHeadUp = 125;
constexpr DWORD kTailBodyBelow = 126;
constexpr DWORD kTailBodyLeft = 127;
constexpr DWORD kTailBodyRight = 128;
constexpr DWORD kTailBodyAbove = 129;
constexpr DWORD kFirstSnakeSprite = 116;
constexpr DWORD kLastSnakeSprite = 129;

constexpr std::int32_t kGrowthPerReset = 5;

struct SnakeCell {
  DWORD sprite = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class CSnake {
 public:
  virtual ~CSnake() = default;

  // One cell at the start position heading up, with five cells of growth to come.
  void Reset();
  // One cell forward; a request to turn back is taken as going straight on.
  void Move(Direction requested);
  bool HitsItself() const;

  // Head first. The container owns the cells: a cell leaving it is released with it.
  const std::deque<SnakeCell>& Cells() const { return cells_; }
  bool Empty() const { return cells_.empty(); }
  const SnakeCell& Head() const { return cells_.front(); }
  std::size_t Length() const { return cells_.size(); }
  bool Covers(std::int32_t x, std::int32_t y) const;

  std::int32_t PendingGrowth() const { return pendingGrowth_; }
  void AddGrowth(std::int32_t cells) { pendingGrowth_ += cells; }
  Direction CurrentDirection() const { return direction_; }

 private:
  std::deque<SnakeCell> cells_;
  std::int32_t pendingGrowth_ = 0;
  Direction direction_ = kUp;
};
