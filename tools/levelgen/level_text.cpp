/*
 * Turns text maps into cell codes and packs finished maps into one set, throwing LevelTextError at
 * the first fault. The parser takes a line at a time off the front of the text and keeps two
 * counters: line numbers serve the messages, rows the map, since comments advance only the former.
 */
#include "level_text.h"

namespace {

int CellCode(char c) {
  if (c == '.') return 0;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'C') return 10 + (c - 'A');
  return -1;
}

}  // namespace

LevelMap ParseLevelText(std::string_view text, const std::string& source) {
  LevelMap map{};
  int row = 0, line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline empties the text, which ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == ';') continue;
    const std::string where = source + ":" + std::to_string(line_number) + ": ";
    // Before the map is full, a blank line fails the length check instead.
    if (line.empty() && row == kMapSide) continue;  // blank lines after the map
    if (row == kMapSide)
      throw LevelTextError(where + "more than " + std::to_string(kMapSide) + " rows");
    if (line.size() != kMapSide)
      throw LevelTextError(where + "a row has " + std::to_string(kMapSide) + " cells, this one " +
                           std::to_string(line.size()));
    for (int x = 0; x < kMapSide; ++x) {
      const int code = CellCode(line[x]);
      if (code < 0)
        throw LevelTextError(where + "unknown cell '" + std::string(1, line[x]) + "' in column " +
                             std::to_string(x));
      // Text comes by rows but is stored by columns: x = 2 in row 1 lands at 24 * 2 + 1 = 49.
      map[kMapSide * x + row] = static_cast<std::uint8_t>(code);
    }
    ++row;
  }
  if (row != kMapSide)
    throw LevelTextError(source + ": " + std::to_string(row) + " rows, want " +
                         std::to_string(kMapSide));
  return map;
}

std::vector<std::uint8_t> BuildLevelSet(const std::vector<LevelMap>& maps) {
  // The count has to fit the single leading byte.
  if (maps.empty() || maps.size() > 255)
    throw LevelTextError("a level set holds 1 to 255 maps, not " + std::to_string(maps.size()));
  std::vector<std::uint8_t> set{static_cast<std::uint8_t>(maps.size())};
  for (const LevelMap& map : maps) set.insert(set.end(), map.begin(), map.end());
  return set;
}
