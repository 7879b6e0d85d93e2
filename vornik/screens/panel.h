#pragma once
// A framed box with one line of text and a column of image buttons, drawn translucently over the
// scene. The frame is stretched from seven pieces; everything is recomposed on every Draw.

#include <array>
#include <cstddef>
#include <memory>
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
  // The composed picture of the last Refresh.
  CGapiSurface& WorkSurface() { return workSurface_; }

  // Screen points; each returns the id of the button concerned, or 0.
  DWORD StylusDown(LONG sx, LONG sy);
  DWORD StylusMove(LONG sx, LONG sy);
  DWORD StylusUp(LONG sx, LONG sy);

  // A key going down or up while this panel is on top, before the game sees it; true when the
  // panel took it. Every panel declines every key for now: they are played with the stylus.
  virtual bool OnKey(DWORD key, bool down);

 private:
  // Order of the frame pieces as they are loaded.
  enum Piece { TopLeft, LeftEdge, BottomLeft, Middle, TopRight, RightEdge, BottomRight, kPieces };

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
};
