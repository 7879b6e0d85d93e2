/*
 * Turns one line of script text into a Command or an error message. ParseScriptLine splits the
 * line at blanks and looks its first word up in the tables, one group of commands after another;
 * the first match settles the result. Nothing is kept between lines, so rules that span lines,
 * such as ticks not going back, belong to the callers. SettingName reads the settings table the
 * other way round, and RecordedWithMenuKeys looks only at the comment lines that open a recording.
 */
#include "replay/script.h"

#include <charconv>
#include <limits>
#include <vector>

#include "platform/kit/gapidraw.h"

namespace {

// The carriage return is here because splitting at the newline leaves it on lines that end in CR
// LF.
constexpr std::string_view kBlanks = " \t\r";

// Returns a view into `text`, not a copy: " tick 33\r" gives "tick 33", and a line of blanks gives
// an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The words are views too and must not outlive the line they came from.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = Trim(text)).empty()) {
    // For the last word no blank is found, and the minimum turns npos into the length left.
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// The whole word must be a number within both bounds, which are themselves allowed. "12x", "+5", a
// value too large for the type and, for an unsigned type, "-1" all fail, and `out` then keeps its
// old value.
template <typename Number>
bool ReadNumber(std::string_view word, Number min, Number max, Number& out) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < min || value > max)
    return false;
  out = value;
  return true;
}

// `what` is worded to fit the error message: "frames takes a frame count from 0 to 10800000".
struct CountRule {
  std::string_view name;
  CommandKind kind;
  std::uint64_t min, max;
  std::string_view what;
};

// Counts are bounded so that a typing slip cannot run the game for weeks of virtual time.
constexpr CountRule kCountRules[] = {
    {"seed", CommandKind::Seed, 1, std::numeric_limits<std::uint64_t>::max(), "a seed"},
    {"frames", CommandKind::Frames, 0, 10'800'000, "a frame count"},
    {"advance", CommandKind::Advance, 0, 360'000'000, "milliseconds"},
    {"autoplay", CommandKind::Autoplay, 1, 1'000'000, "a level count"},
    {"tick", CommandKind::Tick, 0, 1'000'000'000'000, "milliseconds"},
};

constexpr std::pair<std::string_view, SettingSlot> kSettingNames[] = {
    {"saved_level", SettingSlot::SavedLevel},           {"saved_lives", SettingSlot::SavedLives},
    {"saved_score", SettingSlot::SavedScore},           {"high_score", SettingSlot::HighScore},
    {"saved_difficulty", SettingSlot::SavedDifficulty}, {"sound_off", SettingSlot::SoundOff}};

constexpr std::pair<std::string_view, CommandKind> kKeyCommands[] = {
    {"key", CommandKind::Key}, {"keydown", CommandKind::KeyDown}, {"keyup", CommandKind::KeyUp}};

constexpr std::pair<std::string_view, CommandKind> kStylusCommands[] = {
    {"tap", CommandKind::Tap},
    {"down", CommandKind::StylusDown},
    {"move", CommandKind::StylusMove},
    {"up", CommandKind::StylusUp}};

constexpr std::pair<std::string_view, HardwareKey> kKeyNames[] = {
    {"up", HardwareKey::Up},       {"down", HardwareKey::Down},  {"left", HardwareKey::Left},
    {"right", HardwareKey::Right}, {"a", HardwareKey::A},        {"menu", HardwareKey::Menu},
    {"c", HardwareKey::C},         {"start", HardwareKey::Start}};

// Pairs the message with a default Command, so callers must test the error before using the
// command.
ParsedLine Error(std::string text) {
  return {{}, std::move(text)};
}

std::string Quoted(std::string_view word) {
  std::string quoted(1, '\'');
  quoted.append(word);
  quoted += '\'';
  return quoted;
}

}  // namespace

ParsedLine ParseScriptLine(std::string_view line) {
  // A '#' makes a comment only in the first column; "  # note" is reported as the unknown command
  // '#'. Past this line there is at least one word, so words[0] exists.
  if (Trim(line).empty() || line.starts_with('#')) return {};
  const std::vector<std::string_view> words = Words(line);
  const std::string_view name = words[0];
  const std::size_t arguments = words.size() - 1;
  ParsedLine parsed;
  Command& command = parsed.command;

  for (const CountRule& rule : kCountRules) {
    if (name != rule.name) continue;
    // The argument count is tested first because words[1] exists only when it holds.
    if (arguments != 1 || !ReadNumber(words[1], rule.min, rule.max, command.count))
      return Error(std::string(name) + " takes " + std::string(rule.what) + " from " +
                   std::to_string(rule.min) + " to " + std::to_string(rule.max));
    command.kind = rule.kind;
    return parsed;
  }
  for (const auto& [commandName, kind] : kKeyCommands) {
    if (name != commandName) continue;
    if (arguments != 1)
      return Error(std::string(name) + " takes one key: up, down, left, right, menu, a, c, start");
    for (const auto& [keyName, key] : kKeyNames)
      if (words[1] == keyName) {
        command.kind = kind;
        command.key = key;
        return parsed;
      }
    return Error("unknown key " + Quoted(words[1]) + " (up, down, left, right, menu, a, c, start)");
  }
  for (const auto& [commandName, kind] : kStylusCommands) {
    if (name != commandName) continue;
    // A wide range first, the display's after it, so that each mistake gets a fitting message:
    // "tap 1.5 10" is told to use whole numbers, "tap -5 10" is told the range of the display.
    constexpr LONG kFar = 1'000'000;
    if (arguments != 2 || !ReadNumber<LONG>(words[1], -kFar, kFar, command.x) ||
        !ReadNumber<LONG>(words[2], -kFar, kFar, command.y))
      return Error(std::string(name) + " takes two whole numbers, X and Y");
    // The stylus touches the display only; a window's border never reaches the game.
    if (command.x < 0 || command.x >= kDisplayWidth || command.y < 0 || command.y >= kDisplayHeight)
      return Error(std::string(name) + " takes a point on the display: X from 0 to " +
                   std::to_string(kDisplayWidth - 1) + ", Y from 0 to " +
                   std::to_string(kDisplayHeight - 1));
    command.kind = kind;
    return parsed;
  }
  if (name == "state" || name == "quit" || name == "video") {
    if (arguments != 0) return Error(std::string(name) + " takes no argument");
    command.kind = name == "state"  ? CommandKind::State
                   : name == "quit" ? CommandKind::Quit
                                    : CommandKind::Video;
    return parsed;
  }
  if (name == "setting") {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The value is read before the name is looked up, so a line with both wrong is told about the
    // number.
    if (arguments != 2 || !ReadNumber(words[2], kMin, kMax, command.value))
      return Error("setting takes a name and a 32-bit whole number");
    for (const auto& [settingName, slot] : kSettingNames)
      if (words[1] == settingName) {
        command.kind = CommandKind::Setting;
        command.slot = slot;
        return parsed;
      }
    return Error("unknown setting " + Quoted(words[1]) +
                 " (saved_level, saved_lives, saved_score, high_score, saved_difficulty, "
                 "sound_off)");
  }
  if (name == "shot") {
    // The file name is the rest of the line, so it may hold blanks.
    const std::string_view rest = Trim(Trim(line).substr(name.size()));
    // Blanks inside the name stay as written and those at its ends are cut: "shot my  game.png "
    // names "my  game.png".
    if (rest.empty()) return Error("shot takes a file name");
    command.kind = CommandKind::Shot;
    command.file = rest;
    return parsed;
  }
  return Error("unknown command " + Quoted(name));
}

std::string_view SettingName(SettingSlot slot) {
  for (const auto& [name, named] : kSettingNames)
    if (named == slot) return name;
  // Reached for a slot that has no row in the table.
  return {};
}

bool RecordedWithMenuKeys(std::string_view text) {
  if (!text.starts_with(kRecordingHeader)) return false;
  // Stops at the first line that does not begin with '#', so the same words further down do not
  // count.
  while (!text.empty() && text.front() == '#') {
    const std::string_view line = text.substr(0, text.find('\n'));
    if (Trim(line) == kMenuKeysHeader) return true;
    // The extra 1 is for the newline. A last line without one would take the prefix past the end,
    // hence the minimum.
    text.remove_prefix(std::min(text.size(), line.size() + 1));
  }
  return false;
}
