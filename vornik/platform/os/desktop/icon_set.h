#pragma once
// The desktop icon set (the PNGs the menu entry installs, one per size), built into the program so
// the window can show the size each place of the desktop asks for.

#include <SDL.h>

#include <cstdint>
#include <span>

struct DesktopIcon {
  int size;
  std::span<const std::uint8_t> png;
};

// Every size of the set, smallest first.
std::span<const DesktopIcon> DesktopIconSet();

// Gives the window the whole set as its icon where the window system takes several sizes (X11's
// _NET_WM_ICON); elsewhere the one icon SDL was given stays.
void ShowIconSet(SDL_Window* window);
