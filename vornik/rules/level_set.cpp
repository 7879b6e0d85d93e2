/*
 * Checks a set's length against its count byte, then serves maps as views into the bytes. Assign
 * borrows the caller's buffer, which must outlive its use here; Adopt holds on to the buffer
 * itself.
 */
#include "rules/level_set.h"

bool LevelSet::Assign(std::span<const std::uint8_t> bytes, std::string* error) {
  owned_.clear();
  bytes_ = {};
  count_ = 0;
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.empty()) return fail("the level set is empty");
  std::int32_t count = bytes[0];
  if (count == 0) return fail("the level set holds no level");
  if (bytes.size() < 1 + static_cast<std::size_t>(kCellCount) * count) {
    return fail("the level set is shorter than its count of levels says");
  }
  bytes_ = bytes;
  count_ = count;
  return true;
}

bool LevelSet::Adopt(std::vector<std::uint8_t> bytes, std::string* error) {
  std::vector<std::uint8_t> kept = std::move(bytes);
  // Assign clears `owned_`, so the bytes wait in `kept` until they are accepted.
  if (!Assign(kept, error)) return false;
  owned_ = std::move(kept);  // moving a vector keeps its buffer, so bytes_ stays valid
  bytes_ = owned_;
  return true;
}

std::span<const std::uint8_t> LevelSet::Map(std::int32_t level) const {
  if (!HasLevel(level)) return {};
  // Map 1 starts at byte 1, map 2 at byte 577.
  return bytes_.subspan(1 + static_cast<std::size_t>(kCellCount) * (level - 1), kCellCount);
}
