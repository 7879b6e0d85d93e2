#pragma once
// One input as the panel stack takes it before the game does: a key going down or up, or the
// stylus at a screen point; and what the top panel made of it.

#include "platform/os/types.h"
#include "screens/panel_kind.h"

struct PanelInput {
  enum class Kind { KeyDown, KeyUp, StylusDown, StylusMove, StylusUp };
  Kind kind = Kind::KeyDown;
  DWORD key = 0;      // keys: the handheld's key code
  LONG x = 0, y = 0;  // the stylus: screen point

  static PanelInput Key(DWORD key, bool down) {
    return {down ? Kind::KeyDown : Kind::KeyUp, key, 0, 0};
  }
  static PanelInput Stylus(Kind kind, LONG x, LONG y) { return {kind, 0, x, y}; }
};

struct PanelResponse {
  bool taken = false;                   // a panel ate the input: the game must not see it
  PanelKind kind = PanelKind::Message;  // the top panel's kind, when one is open
  DWORD button = 0;                     // the stylus: the id of the button concerned, or 0
};
