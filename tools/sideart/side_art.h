#pragma once
// The picture beside the setup wizard's pages: the game's icon over a night-blue field crossed by
// a winding snake, sized for the wizard's picture area.

#include "canvas.h"

constexpr int kSideArtWidth = 185;
constexpr int kSideArtHeight = 301;

Canvas MakeSideArt();
