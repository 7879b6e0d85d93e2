#pragma once
// Pictures for people, not for the game: the contact sheet of every image and compositions that
// show how the pieces fit (snakes bending every way, panels built from the frame pieces).

#include <vector>

#include "catalog.h"
#include "themes.h"

Canvas MakeContactSheet(const std::vector<ImageResource>& images);
Canvas MakeSnakeComposition(const std::vector<ImageResource>& images);
Canvas MakePanelComposition(const std::vector<ImageResource>& images);
// The theme rewards' background pictures side by side, at their own size.
Canvas MakeThemeSheet(const std::vector<ThemeArt>& themes);
