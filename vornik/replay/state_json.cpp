/*
 * Writes the game's state and the autoplay result as single-line JSON, appending piece by piece to
 * one string. JsonObject supplies the braces and the commas between keys, AppendList does the same
 * for arrays, and nested values go straight into the same string after their key. The keys come
 * out in the order of the calls, and nothing is left out when a list is empty: it is written as
 * [].
 */
#include "replay/state_json.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "platform/os/utf.h"
#include "rules/grid.h"

namespace {

// Opens the brace when constructed and closes it when destroyed, so the text is complete only
// after the object's scope ends. It keeps a reference to the string, which must outlive it.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // Writes the separator and the key, then hands back the string. The caller must append exactly
  // one value before the next key, or the line stops being valid JSON.
  std::string& Key(const char* name) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\": ";
    return out_;
  }
  void Add(const char* name, std::int64_t value) { Key(name) += std::to_string(value); }
  // With only the 64-bit and bool overloads, a 32-bit argument would be ambiguous, as both
  // conversions rank the same. Unsigned 64-bit values and enums are cast by the callers to pick
  // the 64-bit one.
  void Add(const char* name, std::int32_t value) { Add(name, static_cast<std::int64_t>(value)); }
  void Add(const char* name, bool value) { Key(name) += value ? "true" : "false"; }

 private:
  std::string& out_;
  bool first_ = true;
};

template <typename Items, typename Write>
void AppendList(std::string& out, const Items& items, Write write) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    write(out, item);
  }
  out += ']';
}

void AppendNumbers(std::string& out, std::initializer_list<std::int64_t> numbers) {
  AppendList(out, numbers, [](std::string& o, std::int64_t n) { o += std::to_string(n); });
}

void AppendRect(std::string& out, const SnapshotRect& r) {
  AppendNumbers(out, {r.left, r.top, r.right, r.bottom});
}

// The button lambda makes its own JsonObject on the same string; it closes at the end of each
// call, before AppendList adds the next comma.
void AppendPanel(std::string& out, const SnapshotPanel& panel) {
  JsonObject object(out);
  object.Add("kind", static_cast<std::int64_t>(panel.kind));
  object.Key("text") += JsonString(panel.text);
  AppendRect(object.Key("rect"), panel.rect);
  AppendList(object.Key("buttons"), panel.buttons, [](std::string& o, const SnapshotButton& b) {
    JsonObject button(o);
    button.Add("id", static_cast<std::int64_t>(b.id));
    AppendRect(button.Key("rect"), b.rect);
    button.Add("pressed", b.pressed);
  });
}

// Lists the apple cells as coordinates: the cell index divided by kGridSize is x and the remainder
// is y, so y runs fastest.
std::vector<std::pair<int, int>> ApplesOf(const GameSnapshot& snapshot) {
  std::vector<std::pair<int, int>> apples;  // grid order is x, then y already
  for (int cell = 0; cell < 576; ++cell)
    if (snapshot.grid[cell] == kAppleCell) apples.emplace_back(cell / kGridSize, cell % kGridSize);
  return apples;
}

}  // namespace

std::string JsonString(std::u16string_view text) {
  std::string out = "\"";
  for (const char c : ToUtf8(text)) {
    // Plain char may be signed, and bytes of multi-byte UTF-8 characters would then be negative
    // and pass for control characters. As unsigned they are 0x80 or more and are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string StateJson(const GameSnapshot& s, std::uint64_t time, const ReplayEvents& events) {
  std::string out;
  {
    // The inner block ends before the return, so the destructor has added the closing brace by the
    // time `out` is returned.
    JsonObject o(out);
    o.Add("time", static_cast<std::int64_t>(time));
    o.Add("title_showing", s.titleShowing);
    o.Add("game_running", s.gameRunning);
    o.Add("difficulty", s.difficulty);
    o.Add("level", s.level);
    o.Add("levels", s.levels);
    o.Add("lives", s.lives);
    o.Add("apples_left", s.applesLeft);
    o.Add("extra_apples", s.extraApples);
    o.Add("apple_time_left", s.appleTimeLeft);
    o.Add("exit_open", s.exitOpen);
    o.Add("step_interval", s.stepInterval);
    o.Add("score", s.score);
    o.Add("high_score", s.highScore);
    o.Add("life_threshold", s.lifeThreshold);
    o.Add("direction", s.direction);
    o.Add("requested_direction", s.requestedDirection);
    AppendList(o.Key("snake"), s.snake, [](std::string& out, const SnapshotCell& c) {
      AppendNumbers(out, {c.x, c.y});
    });
    // Same cells and order as "snake", so entry i here is the sprite of entry i there.
    AppendList(o.Key("snake_sprites"), s.snake,
               [](std::string& out, const SnapshotCell& c) { out += std::to_string(c.sprite); });
    o.Add("pending_growth", s.pendingGrowth);
    AppendList(o.Key("apples"), ApplesOf(s), [](std::string& out, const std::pair<int, int>& a) {
      AppendNumbers(out, {a.first, a.second});
    });
    AppendList(o.Key("grid"), s.grid,
               [](std::string& out, std::uint8_t code) { out += std::to_string(code); });
    AppendList(o.Key("panels"), s.panels, AppendPanel);
    o.Add("sound_off", s.soundOff);
    o.Add("saved_level", s.savedLevel);
    AppendList(o.Key("sounds"), events.sounds,
               [](std::string& out, DWORD id) { out += std::to_string(id); });
    AppendList(o.Key("themes"), events.themes,
               [](std::string& out, const std::u16string& name) { out += JsonString(name); });
  }
  return out;
}

// Gives, for example, {"levels": 3, "games": 4, "time": 5000}.
std::string AutoplayJson(std::uint64_t levels, std::uint64_t games, std::uint64_t time) {
  std::string out;
  {
    JsonObject o(out);
    o.Add("levels", static_cast<std::int64_t>(levels));
    o.Add("games", static_cast<std::int64_t>(games));
    o.Add("time", static_cast<std::int64_t>(time));
  }
  return out;
}
