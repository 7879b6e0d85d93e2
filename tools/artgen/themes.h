#pragma once
// The five Today-screen themes given as rewards: a 240x320 background and a settings file each.

#include <string>
#include <vector>

#include "canvas.h"

struct ThemeArt {
  int id;            // "THEMES" resource id
  std::string slug;  // file name stem
  std::string name;  // the theme's name as the device lists it
  Canvas background;
  std::string settings;  // the theme's settings file (INI text)
};

std::vector<ThemeArt> MakeThemes();
