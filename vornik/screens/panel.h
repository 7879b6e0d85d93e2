#pragma once
// A framed box with one line of text and a column of image buttons, drawn translucently over the
// scene. The frame is stretched from seven pieces; every Draw composes the box again when
// anything in it changed since the last.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/gapidraw.h"
#include "screens/image_button.h"
#include "screens/panel_kind.h"

class Panel {
 public:
  // Longer texts are cut to this many characters.
  static constexpr std::size_t kMaxTextLength = 45;
  static constexpr DWORD kTextColour = 0xFFFFFF;
  static constexpr DWORD kOpacity = 200;

  Panel(LONG width, LONG height, HINSTANCE instance);
  virtual ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Shows from the next Refresh.
  void SetText(std::u16string_view text);
  const std::u16string& Text() const { return text_; }

  // A coordinate given as -1 is replaced by the centred one.
  void CenterIn(LONG x, LONG y, LONG areaWidth, LONG areaHeight);

  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  LONG X() const { return x_; }
  LONG Y() const { return y_; }
  PanelKind Kind() const { return kind_; }
  void SetKind(PanelKind kind) { kind_ = kind; }

  void AddButton(std::unique_ptr<ImageButton> button);
  std::size_t ButtonCount() const { return buttons_.size(); }
  ImageButton* ButtonAt(std::size_t i);
  ImageButton* FirstButton();
  DWORD HeldButtonId() const { return heldButtonId_; }

  void BuildFrame();
  void Refresh();
  void Draw(CGapiSurface& backBuffer);
  // The last composition Refresh made, for a screen drawn again only when something changed:
  // a number no other composition in this run has, of this panel or another.
  unsigned CompositionNumber() const { return compositionNumber_; }
  // The composed picture of the last Refresh.
  CGapiSurface& WorkSurface() { return workSurface_; }

  // The chosen button, for a player without a pointer: the first button at the start; a press
  // of the stylus on a button chooses it. Once the panel takes keys (the player asked for menu
  // keys; `keys` is the kit's key list) a ring marks the choice and OnKey answers them.
  void TakeKeys(const GDKEYLIST& keys);
  bool TakesKeys() const { return takesKeys_; }
  // Moves the choice by `step` buttons in the order they were added, wrapping at either end.
  void MoveChoice(int step);
  // 0 for a panel without buttons.
  DWORD ChosenButtonId() const;
  // Whether the panel holds a button with this id.
  bool HasButton(DWORD id) const;

  // Screen points; each returns the id of the button concerned, or 0.
  DWORD StylusDown(LONG sx, LONG sy);
  DWORD StylusMove(LONG sx, LONG sy);
  DWORD StylusUp(LONG sx, LONG sy);

  // A key going down or up while this panel is on top, before the game sees it; true when the
  // panel took it. A panel declines every key, as on the handheld, unless it takes keys: then
  // every key is its own; the direction keys move the choice (a repeat comes as one more press),
  // A presses the chosen button and the menu key the panel's way back, if it has one.
  virtual bool OnKey(DWORD key, bool down);
  // The id of the button the last key pressed, as StylusUp returns the one lifted on; 0 when
  // none. Cleared by reading.
  DWORD TakeKeyPress();

 private:
  // Order of the frame pieces as they are loaded.
  enum Piece { TopLeft, LeftEdge, BottomLeft, Middle, TopRight, RightEdge, BottomRight, kPieces };

  // The ring around the chosen button, in the frame's own rim colours.
  void DrawChoiceRing();

  DWORD heldButtonId_ = 0;
  LONG width_, height_;
  LONG x_ = 0, y_ = 0;
  HINSTANCE instance_;
  CGapiSurface frameSurface_;
  CGapiSurface workSurface_;
  std::array<CGapiSurface, kPieces> pieces_;
  std::vector<std::unique_ptr<ImageButton>> buttons_;
  std::u16string text_;
  PanelKind kind_ = PanelKind::Message;
  std::size_t chosen_ = 0;
  bool takesKeys_ = false;
  GDKEYLIST keys_{};
  DWORD pressedByKey_ = 0;

  // What a composition is made of. Composing the same again would paint the very same pixels
  // (each layer paints fixed pixels over the last), so Refresh skips it.
  struct Composition {
    std::u16string text;
    std::size_t chosen = 0;
    bool takesKeys = false;
    unsigned frameBuilds = 0;
    std::vector<std::array<LONG, 4>> buttons;  // id, x, y, face changes
    bool operator==(const Composition&) const = default;
  };
  Composition Current() const;
  std::optional<Composition> composed_;
  unsigned frameBuilds_ = 0;
  unsigned compositionNumber_ = 0;
};
