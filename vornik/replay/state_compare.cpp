/*
 * Finds the first difference between two one-line JSON objects without a full JSON parser. Each
 * line is cut into its top-level keys and the raw text of their values, and the values are
 * compared as text, so "[1,2]" and "[1, 2]" differ. The expected line's keys are checked first, in
 * their order, then keys that only the actual line has.
 */
#include "replay/state_compare.h"

#include <utility>
#include <vector>

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// The end of the value starting at `at`: strings, arrays and objects are skipped whole.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  int depth = 0;
  bool inString = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      // The escaped character is stepped over, so \" does not end the string.
      if (c == '\\')
        ++at;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return at;
      --depth;
    } else if (c == ',' && depth == 0) {
      return at;
    }
  }
  return at;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

Members TopLevelMembers(std::string_view text) {
  Members members;
  text = Trim(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return members;
  // Without the outer braces the commas between members are at depth 0, where ValueEnd stops. In
  // `"snake": [[1, 2], [3, 4]], "score": 5` it passes the commas inside the brackets and cuts
  // before "score".
  text = text.substr(1, text.size() - 2);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string_view::npos) break;
    const std::size_t end = ValueEnd(text, colon + 1);
    std::string_view key = Trim(text.substr(at, colon - at));
    if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
      key = key.substr(1, key.size() - 2);
    members.emplace_back(std::string(key),
                         std::string(Trim(text.substr(colon + 1, end - colon - 1))));
    at = end + 1;
  }
  return members;
}

// The pointer is into `members` and lasts only as long as that list; with a repeated key the first
// one counts.
const std::string* Find(const Members& members, const std::string& key) {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

}  // namespace

std::optional<StateDifference> FirstStateDifference(std::string_view expected,
                                                    std::string_view actual) {
  const Members want = TopLevelMembers(expected);
  const Members got = TopLevelMembers(actual);
  static const std::string kMissing = "(missing)";
  // Two lines that are not objects both give empty lists, and the loops below would find no
  // difference; here their text decides.
  if (want.empty() && got.empty() && Trim(expected) != Trim(actual))
    return StateDifference{"(the whole line)", std::string(expected), std::string(actual)};
  for (const auto& [key, value] : want) {
    const std::string* other = Find(got, key);
    if (other == nullptr || *other != value)
      return StateDifference{key, value, other ? *other : kMissing};
  }
  // Shared keys have matched by now, so only a key absent from the expected line is left to find.
  for (const auto& [key, value] : got)
    if (Find(want, key) == nullptr) return StateDifference{key, kMissing, value};
  return std::nullopt;
}
