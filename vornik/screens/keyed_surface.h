#pragma once
// Every surface of the game is keyed on magenta as soon as it exists, so a keyed copy never
// draws the transparent ground of a picture.

#include "platform/kit/gapidraw.h"

constexpr COLORREF kMagentaKey = 0xFF00FF;

// The three resource types the game's pictures are filed under.
inline constexpr char16_t kBinType[] = u"BIN";
inline constexpr char16_t kButtonsType[] = u"BUTTONS";
inline constexpr char16_t kSnakeType[] = u"SNAKE";

// Decodes picture `id` of `type` into `surface` and keys it. A missing or broken picture leaves
// an empty surface that draws nothing; its status is returned for whoever cares.
HRESULT LoadKeyedImage(CGapiSurface& surface, HINSTANCE instance, DWORD id, const char16_t* type);

// A blank system-memory surface of the given size, keyed.
HRESULT MakeKeyedBlank(CGapiSurface& surface, DWORD width, DWORD height);
