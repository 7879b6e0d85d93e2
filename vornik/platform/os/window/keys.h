#pragma once
// The handheld's hardware key codes, as the window messages and the kit's key list carry them.

#include "platform/os/types.h"

constexpr DWORD VK_LEFT = 0x25;
constexpr DWORD VK_UP = 0x26;
constexpr DWORD VK_RIGHT = 0x27;
constexpr DWORD VK_DOWN = 0x28;
constexpr DWORD VK_APP1 = 0xC1;
constexpr DWORD VK_APP2 = 0xC2;
constexpr DWORD VK_APP3 = 0xC3;
constexpr DWORD VK_APP4 = 0xC4;

// The key that opens the game's menu (entry 5 of the kit's key list).
constexpr DWORD kMenuKey = VK_APP2;

// The gamepad's B, a key the handheld does not have: the game gives it no task, unless the
// player has asked for menu keys, where it backs out of a panel as the menu key does.
constexpr DWORD kBackKey = 0x1B;

// Marks, in lParam, the menu-key press and release the desktop makes up when the window loses
// the keyboard, so that a window that takes only the player's own keys can tell them apart. The
// desktop's real key messages use bits 0, 30 and 31 only.
constexpr LPARAM kKeyFromFocusLoss = LPARAM{1} << 29;
