#pragma once
// What a panel is for, and the ids its buttons report: each id is that of the button's normal
// picture; its pressed picture is the next id.

#include <cstdint>

#include "platform/os/types.h"

enum class PanelKind : std::uint32_t {
  Message = 1,
  MainMenu = 2,
  LevelComplete = 4,
  DifficultyChoice = 5
};

constexpr DWORD kOkButton = 114;
constexpr DWORD kNewGameButton = 132;
constexpr DWORD kLoadGameButton = 130;
constexpr DWORD kSaveGameButton = 136;
constexpr DWORD kResumeButton = 142;
constexpr DWORD kQuitGameButton = 134;
constexpr DWORD kEasyButton = 169;
constexpr DWORD kNormalButton = 171;
constexpr DWORD kHardButton = 173;
constexpr DWORD kCrazyButton = 167;

constexpr DWORD PressedImageOf(DWORD buttonId) {
  return buttonId + 1;
}

// The button a panel's way back presses (with menu keys, the menu key): OK on a box, Resume on
// the menu (which has it only during a game); 0 for the difficulty choice, which has none.
constexpr DWORD WayBackButton(PanelKind kind) {
  switch (kind) {
    case PanelKind::Message:
    case PanelKind::LevelComplete:
      return kOkButton;
    case PanelKind::MainMenu:
      return kResumeButton;
    case PanelKind::DifficultyChoice:
      break;
  }
  return 0;
}
