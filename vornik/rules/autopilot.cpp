#include "rules/autopilot.h"

#include <algorithm>
#include <vector>

#include "rules/grid.h"

namespace {

constexpr std::uint8_t kApple = 140;
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {-1, 0, 1, 0};
constexpr int kUnreached = -1;

int Index(int x, int y) {
  return kGridSize * x + y;
}

bool Inside(int x, int y) {
  return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize;
}

// The snake as obstacles that clear with time: a body cell can be entered by the move that
// takes its segment off the tail, or any later one.
class Obstacles {
 public:
  explicit Obstacles(const AutopilotView& view) : grid_(*view.grid) {
    const int length = static_cast<int>(view.snake.size());
    const int growth = std::max(0, view.pendingGrowth);
    for (int i = 0; i < length; ++i) {
      const GridPoint cell = view.snake[i];
      if (!Inside(cell.x, cell.y)) continue;
      int& free = freeAfter_[Index(cell.x, cell.y)];
      // The head's own cell one move later: entering it sooner would turn the snake back.
      free = std::max(free, length - i + growth + (i == 0 ? 1 : 0));
    }
  }

  bool Open(int x, int y, int move) const {
    if (!Inside(x, y)) return false;
    const std::uint8_t code = grid_[Index(x, y)];
    if (code != 0 && code != kApple) return false;
    return freeAfter_[Index(x, y)] <= move;
  }

 private:
  const std::array<std::uint8_t, 576>& grid_;
  std::array<int, kCellCount> freeAfter_{};
};

struct Search {
  std::array<int, kCellCount> distance;
  std::array<int, kCellCount> firstMove;
};

// Breadth-first from `head`, `movesDone` moves from now; the first move may not reverse the snake.
Search Explore(const Obstacles& obstacles, GridPoint head, int direction, int movesDone = 0) {
  Search search;
  search.distance.fill(kUnreached);
  search.firstMove.fill(kUnreached);
  std::vector<GridPoint> frontier;
  for (int d = 0; d < 4; ++d) {
    if (d == (direction + 2) % 4) continue;
    const int x = head.x + kStepX[d], y = head.y + kStepY[d];
    if (!obstacles.Open(x, y, movesDone + 1)) continue;
    search.distance[Index(x, y)] = 1;
    search.firstMove[Index(x, y)] = d;
    frontier.push_back({x, y});
  }
  for (std::size_t next = 0; next < frontier.size(); ++next) {
    const GridPoint at = frontier[next];
    const int move = search.distance[Index(at.x, at.y)] + 1;
    for (int d = 0; d < 4; ++d) {
      const int x = at.x + kStepX[d], y = at.y + kStepY[d];
      if (!obstacles.Open(x, y, movesDone + move) || search.distance[Index(x, y)] != kUnreached)
        continue;
      search.distance[Index(x, y)] = move;
      search.firstMove[Index(x, y)] = search.firstMove[Index(at.x, at.y)];
      frontier.push_back({x, y});
    }
  }
  return search;
}

// Cells reachable after the first move `d`: room for the snake to live on.
int RoomAfter(const Obstacles& obstacles, GridPoint head, int d) {
  const GridPoint start{head.x + kStepX[d], head.y + kStepY[d]};
  const Search search = Explore(obstacles, start, d, 1);
  return static_cast<int>(std::count_if(search.distance.begin(), search.distance.end(),
                                        [](int distance) { return distance != kUnreached; }));
}

}  // namespace

std::int32_t ChooseDirection(const AutopilotView& view) {
  if (view.grid == nullptr || view.snake.empty()) return view.direction;
  const Obstacles obstacles(view);
  const GridPoint head = view.snake.front();
  const Search search = Explore(obstacles, head, view.direction);

  int target = kUnreached;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const bool wanted = view.exitOpen ? cell == Index(12, 0) : (*view.grid)[cell] == kApple;
    if (!wanted || search.distance[cell] == kUnreached) continue;
    if (target == kUnreached || search.distance[cell] < search.distance[target]) target = cell;
  }

  const int need = static_cast<int>(view.snake.size()) + std::max(0, view.pendingGrowth) + 5;
  if (target != kUnreached) {
    const int d = search.firstMove[target];
    // Entering the exit ends the level; an apple must leave room to go on afterwards.
    if (view.exitOpen || RoomAfter(obstacles, head, d) >= need) return d;
  }

  int best = kUnreached, bestRoom = 0;
  for (int d = 0; d < 4; ++d) {
    if (d == (view.direction + 2) % 4) continue;
    if (!obstacles.Open(head.x + kStepX[d], head.y + kStepY[d], 1)) continue;
    const int room = RoomAfter(obstacles, head, d);
    if (room > bestRoom) best = d, bestRoom = room;
  }
  return best == kUnreached ? view.direction : best;
}
