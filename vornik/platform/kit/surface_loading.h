#pragma once
// Surfaces made from PNG pictures.

#include <cstdint>
#include <span>

#include "platform/kit/gapidraw.h"

// Replaces the surface's pixels with the decoded picture. Broken input leaves the surface empty
// (0x0) and gives GDERR_BITMAPREADERROR. Pixels that are mostly transparent become magenta, the
// colour key of every picture of the game, so a transparent ground stays transparent.
HRESULT LoadPngIntoSurface(CGapiSurface& surface, std::span<const std::uint8_t> png);
