#pragma once
// What the game looks like from outside at one moment: the replay runner prints it and compares it.
// A copy, taken on the thread that drives the game, so nothing in it changes under the reader.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

struct SnapshotRect {
  LONG left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, right and bottom exclusive
};

struct SnapshotButton {
  DWORD id = 0;
  SnapshotRect rect;
  bool pressed = false;
};

struct SnapshotPanel {
  DWORD kind = 0;
  std::u16string text;
  SnapshotRect rect;
  std::vector<SnapshotButton> buttons;
};

struct SnapshotCell {
  std::int32_t x = 0, y = 0;
  DWORD sprite = 0;
};

struct GameSnapshot {
  bool titleShowing = false;
  bool gameRunning = false;
  std::int32_t difficulty = 0;
  std::int32_t level = 0;
  std::int32_t levels = 0;  // the count byte of the level set
  std::int32_t lives = 0;
  std::int32_t applesLeft = 0;
  std::int32_t extraApples = 0;
  std::int32_t appleTimeLeft = 0;
  bool exitOpen = false;
  std::int32_t stepInterval = 0;
  std::int32_t score = 0;
  std::int32_t highScore = 0;
  std::int32_t lifeThreshold = 0;
  std::int32_t direction = 0;           // 0 up, 1 right, 2 down, 3 left
  std::int32_t requestedDirection = 0;  // same
  std::vector<SnapshotCell> snake;      // head first
  std::int32_t pendingGrowth = 0;
  std::array<std::uint8_t, 576> grid{};  // index 24 * x + y
  std::vector<SnapshotPanel> panels;     // bottom first
  bool soundOff = false;
  std::int32_t savedLevel = 0;  // what the settings give for the saved level now (-1: none)
};

// Told of what the game does outside its own state. Called on the thread that runs the rule.
class GameEvents {
 public:
  virtual ~GameEvents() = default;
  virtual void SoundPlayed(DWORD waveId) = 0;                  // only sounds actually played
  virtual void ThemeWritten(const std::u16string& fileName) = 0;  // bare file name
};
