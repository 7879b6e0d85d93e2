// The snake pieces join: every piece carries the body to exactly the cell edges its table row
// names, and wherever two pieces meet, the pixels on both sides of the seam continue each other.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "png_io.h"
#include "resource_files.h"

namespace {

// The cell edges each piece's body reaches: L(eft), T(op), R(ight), B(ottom).
const std::map<int, std::string> kEdges = {
    {116, "LT"}, {117, "TR"}, {118, "LR"}, {119, "LB"}, {120, "TB"}, {121, "RB"}, {122, "T"},
    {123, "R"},  {124, "L"},  {125, "B"},  {126, "B"},  {127, "L"},  {128, "R"},  {129, "T"},
};

Canvas Sprite(int id) {
  return ReadPng(ResourcePath(ManifestFile("SNAKE", id)));
}

// The ten pixels along one edge: left and right edges top to bottom, top and bottom left to right.
std::vector<Rgba> EdgeLine(const Canvas& c, char edge) {
  std::vector<Rgba> line;
  for (int i = 0; i < 10; ++i) {
    switch (edge) {
      case 'L':
        line.push_back(c.At(0, i));
        break;
      case 'R':
        line.push_back(c.At(9, i));
        break;
      case 'T':
        line.push_back(c.At(i, 0));
        break;
      default:
        line.push_back(c.At(i, 9));
        break;
    }
  }
  return line;
}

int Opaque(const std::vector<Rgba>& line) {
  int n = 0;
  for (const Rgba& c : line) n += ReducesToKey(c) ? 0 : 1;
  return n;
}

TEST(SnakePieces, BodyReachesExactlyTheNamedEdges) {
  for (const auto& [id, edges] : kEdges) {
    const Canvas sprite = Sprite(id);
    for (char edge : std::string("LTRB")) {
      const int opaque = Opaque(EdgeLine(sprite, edge));
      if (edges.find(edge) != std::string::npos)
        EXPECT_GE(opaque, 6) << id << " edge " << edge;
      else
        EXPECT_LE(opaque, 2) << id << " edge " << edge;  // a head's tongue may touch its front
    }
  }
}

TEST(SnakePieces, NeighboursContinueAcrossEverySeam) {
  for (const auto& [left_id, left_edges] : kEdges)
    for (const auto& [right_id, right_edges] : kEdges) {
      if (left_edges.find('R') != std::string::npos && right_edges.find('L') != std::string::npos) {
        EXPECT_EQ(EdgeLine(Sprite(left_id), 'R'), EdgeLine(Sprite(right_id), 'L'))
            << left_id << " beside " << right_id;
      }
      if (left_edges.find('B') != std::string::npos && right_edges.find('T') != std::string::npos) {
        EXPECT_EQ(EdgeLine(Sprite(left_id), 'B'), EdgeLine(Sprite(right_id), 'T'))
            << left_id << " above " << right_id;
      }
    }
}

}  // namespace
