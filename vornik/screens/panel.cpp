/*
 * Composes a framed panel with buttons and text, and turns stylus and key input into button ids.
 * The frame is stretched once from seven pieces into its own surface; Refresh lays buttons, choice
 * ring and text over a copy of it in the work surface, and Draw blends that onto the back buffer.
 * Input only changes state such as the chosen button or a button's face, and the next Refresh
 * notices the difference. Stylus calls return an id directly, while a key press waits until
 * TakeKeyPress collects it.
 */
#include "screens/panel.h"

#include <atomic>
#include <utility>

#include "screens/keyed_surface.h"

namespace {
// Resource ids of the frame pieces, in the order of Panel::Piece.
constexpr DWORD kPieceIds[] = {110, 109, 108, 106, 113, 112, 111};

LONG W(const CGapiSurface& s) {
  return static_cast<LONG>(s.GetWidth());
}
LONG H(const CGapiSurface& s) {
  return static_cast<LONG>(s.GetHeight());
}

// The ring stands this far outside the chosen button, and its light band is this wide; a dark
// line outside the band sets it off from the panel's body.
constexpr LONG kRingGap = 1;
constexpr LONG kRingBand = 2;

// A surface's pixel as a colour; FillRect reduces it to the very same 16 bits again.
COLORREF ColourAt(const CGapiSurface& s, LONG x, LONG y) {
  // A piece that failed to load has no pixels to read, so its rim colour falls back to white.
  if (x < 0 || y < 0 || x >= W(s) || y >= H(s)) return 0xFFFFFF;
  const std::uint16_t p = s.Pixels()[y * s.Pitch() + x];
  // Unpacks 5-6-5 bits into a COLORREF with red lowest: 0xF800 gives red 248 and no green or blue.
  const DWORD r = (p >> 11) << 3, g = ((p >> 5) & 0x3F) << 2, b = (p & 0x1F) << 3;
  return r | (g << 8) | (b << 16);
}

// The bars lie inside `outer`, so a caller wanting a line around something must widen the
// rectangle first.
void Frame(CGapiSurface& target, RECT outer, LONG thickness, COLORREF colour) {
  const RECT sides[] = {{outer.left, outer.top, outer.right, outer.top + thickness},
                        {outer.left, outer.bottom - thickness, outer.right, outer.bottom},
                        {outer.left, outer.top, outer.left + thickness, outer.bottom},
                        {outer.right - thickness, outer.top, outer.right, outer.bottom}};
  for (const RECT& side : sides) target.FillRect(&side, colour, 0, nullptr);
}

// Shared by all panels, so two panels never carry the same composition number, short of the
// counter wrapping.
std::atomic<unsigned> compositionsMade{0};

// A negative size makes no surface rather than a huge one.
DWORD SurfaceSide(LONG side) {
  return side > 0 ? static_cast<DWORD>(side) : 0;
}
}  // namespace

Panel::Panel(LONG width, LONG height, HINSTANCE instance)
    : width_(width), height_(height), instance_(instance) {
  MakeKeyedBlank(frameSurface_, SurfaceSide(width_), SurfaceSide(height_));
  MakeKeyedBlank(workSurface_, SurfaceSide(width_), SurfaceSide(height_));
  for (int piece = 0; piece < kPieces; ++piece) {
    LoadKeyedImage(pieces_[piece], instance_, kPieceIds[piece], kBinType);
  }
  BuildFrame();
  Refresh();
}

// Buttons go before the surfaces, as members are destroyed in reverse order.
Panel::~Panel() = default;

// Only stores the text; the work surface takes it up at the next Refresh, which Draw runs.
void Panel::SetText(std::u16string_view text) {
  if (text.size() > kMaxTextLength) {
    text = text.substr(0, kMaxTextLength);
    // Never keep half of a surrogate pair.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.remove_suffix(1);
  }
  text_.assign(text);
}

void Panel::CenterIn(LONG x, LONG y, LONG areaWidth, LONG areaHeight) {
  // -1 asks for centring on that axis: a panel 100 wide in an area 240 wide lands at 120 - 50 =
  // 70. Any other value is taken as the position itself.
  x_ = x == -1 ? areaWidth / 2 - width_ / 2 : x;
  y_ = y == -1 ? areaHeight / 2 - height_ / 2 : y;
}

void Panel::AddButton(std::unique_ptr<ImageButton> button) {
  if (!button) return;
  buttons_.push_back(std::move(button));
  Refresh();
}

ImageButton* Panel::ButtonAt(std::size_t i) {
  return i < buttons_.size() ? buttons_[i].get() : nullptr;
}

ImageButton* Panel::FirstButton() {
  return ButtonAt(0);
}

// The corners keep their own size while edges and middle stretch between them. The whole right
// column uses the top right corner's width, so the right edge and bottom corner are fitted to it.
void Panel::BuildFrame() {
  auto stretch = [this](Piece piece, LONG left, LONG top, LONG right, LONG bottom) {
    RECT target{left, top, right, bottom};
    frameSurface_.Blt(&target, &pieces_[piece], nullptr, GDBLT_KEYSRC, nullptr);
  };
  const LONG w = width_, h = height_;
  const CGapiSurface& topLeft = pieces_[TopLeft];
  const CGapiSurface& leftEdge = pieces_[LeftEdge];
  const CGapiSurface& bottomLeft = pieces_[BottomLeft];
  const CGapiSurface& topRight = pieces_[TopRight];
  const CGapiSurface& bottomRight = pieces_[BottomRight];

  frameSurface_.BltFast(0, 0, &pieces_[TopLeft], nullptr, GDBLTFAST_KEYSRC, nullptr);
  stretch(LeftEdge, 0, H(topLeft), W(leftEdge), h - H(bottomLeft));
  stretch(BottomLeft, 0, h - H(bottomLeft), W(bottomLeft), h);
  // The middle column brings its own top and bottom rims, so it spans the whole height.
  stretch(Middle, W(topLeft), 0, w - W(topRight), h);
  stretch(TopRight, w - W(topRight), 0, w, H(topRight));
  stretch(RightEdge, w - W(topRight), H(topRight), w, h - H(bottomRight));
  stretch(BottomRight, w - W(topRight), h - H(bottomRight), w, h);
  workSurface_.BltFast(0, 0, &frameSurface_, nullptr, GDBLTFAST_KEYSRC, nullptr);
  // The count is part of the composition, so a rebuilt frame makes the next Refresh compose again.
  ++frameBuilds_;
}

// Snapshot of what the work surface depends on. Anything new that Refresh draws must be added
// here, or a change to it will not show. Buttons count face changes rather than their pressed
// state, so a press and release between two snapshots still differs.
Panel::Composition Panel::Current() const {
  Composition now{text_, chosen_, takesKeys_, frameBuilds_, {}};
  now.buttons.reserve(buttons_.size());
  for (const auto& button : buttons_) {
    now.buttons.push_back({static_cast<LONG>(button->Id()), button->x, button->y,
                           static_cast<LONG>(button->FaceChanges())});
  }
  return now;
}

void Panel::Refresh() {
  Composition now = Current();
  // Nothing has changed since the last composition, so the work surface and its number stay as
  // they are.
  if (composed_ == now) return;
  composed_ = std::move(now);
  compositionNumber_ = ++compositionsMade;
  workSurface_.BltFast(0, 0, &frameSurface_, nullptr, GDBLTFAST_KEYSRC, nullptr);
  for (const auto& button : buttons_) {
    workSurface_.BltFast(button->x, button->y, &button->Face(), nullptr, GDBLTFAST_KEYSRC, nullptr);
  }
  if (takesKeys_) DrawChoiceRing();
  if (text_.empty()) return;
  DWORD textWidth = 0;
  // This first call only measures the width, which centring needs before the text can be drawn.
  workSurface_.DrawTextW(0, 0, text_.c_str(), kTextColour, GDDRAWTEXT_CALCWIDTH, nullptr,
                         &textWidth);
  const LONG textX = width_ / 2 - static_cast<LONG>(textWidth / 2);
  // With buttons, the text goes above the first one: a button at y 60 puts it at 60 / 2 - 8 = 22.
  const LONG textY = buttons_.empty() ? height_ / 2 : buttons_.front()->y / 2 - 8;
  workSurface_.DrawTextW(textX, textY, text_.c_str(), kTextColour, GDDRAWTEXT_LEFT, nullptr,
                         nullptr);
}

void Panel::MoveChoice(int step) {
  const auto count = static_cast<long>(buttons_.size());
  if (count == 0) return;
  // Adding count keeps the remainder from going negative: with three buttons, -1 from button 0
  // gives (0 - 1 + 3) % 3 = 2, so the choice wraps both ways.
  const long moved = (static_cast<long>(chosen_) + step % count + count) % count;
  chosen_ = static_cast<std::size_t>(moved);
}

DWORD Panel::ChosenButtonId() const {
  return chosen_ < buttons_.size() ? buttons_[chosen_]->Id() : 0;
}

bool Panel::HasButton(DWORD id) const {
  for (const auto& button : buttons_)
    if (button->Id() == id) return true;
  return false;
}

void Panel::DrawChoiceRing() {
  if (chosen_ >= buttons_.size()) return;
  const ImageButton& button = *buttons_[chosen_];
  // The rims' colours, from the middle of the left (light) and the right (dark) edge pieces.
  const CGapiSurface& light = pieces_[LeftEdge];
  const CGapiSurface& dark = pieces_[RightEdge];
  const COLORREF lightRim = ColourAt(light, 0, H(light) / 2);
  const COLORREF darkRim = ColourAt(dark, W(dark) - 1, H(dark) / 2);
  // For a button 50 wide at x 20 the ring runs from 17 to 73: its band covers 17 to 19, one pixel
  // stays free, and the dark line sits at 16.
  const LONG band = kRingGap + kRingBand;
  const RECT ring{button.x - band, button.y - band,
                  button.x + static_cast<LONG>(button.Width()) + band,
                  button.y + static_cast<LONG>(button.Height()) + band};
  Frame(workSurface_, ring, kRingBand, lightRim);
  Frame(workSurface_, {ring.left - 1, ring.top - 1, ring.right + 1, ring.bottom + 1}, 1, darkRim);
}

void Panel::Draw(CGapiSurface& backBuffer) {
  Refresh();
  const GDBLTFASTFX effect{0, kOpacity};
  backBuffer.BltFast(x_, y_, &workSurface_, nullptr, GDBLTFAST_KEYSRC | GDBLTFAST_OPACITY, &effect);
}

// Takes screen coordinates and subtracts the panel's position, as buttons are placed relative to
// it. Where buttons overlap, the one added first wins. The button hit also becomes the chosen one,
// so the ring follows the stylus.
DWORD Panel::StylusDown(LONG sx, LONG sy) {
  const LONG px = sx - x_, py = sy - y_;
  for (const auto& button : buttons_) {
    if (button->Contains(px, py)) {
      chosen_ = static_cast<std::size_t>(&button - buttons_.data());
      heldButtonId_ = button->Id();
      button->Press();
      return heldButtonId_;
    }
  }
  return 0;
}

// Sliding off the held button releases its face but keeps heldButtonId_, so sliding back presses
// it again. Other buttons do not react. The id is returned only on such a renewed press.
DWORD Panel::StylusMove(LONG sx, LONG sy) {
  const LONG px = sx - x_, py = sy - y_;
  for (const auto& button : buttons_) {
    const bool inside = button->Contains(px, py);
    if (!inside && button->Pressed()) {
      button->Release();
      return 0;
    }
    if (inside && !button->Pressed() && button->Id() == heldButtonId_) {
      button->Press();
      return button->Id();
    }
  }
  return 0;
}

DWORD Panel::StylusUp(LONG sx, LONG sy) {
  const LONG px = sx - x_, py = sy - y_;
  // Cleared before the hit test, so the hold ends wherever the stylus lifts and a later move
  // cannot press the button again.
  heldButtonId_ = 0;
  for (const auto& button : buttons_) {
    if (button->Contains(px, py) && button->Pressed()) {
      button->Release();
      return button->Id();
    }
  }
  return 0;
}

void Panel::TakeKeys(const GDKEYLIST& keys) {
  keys_ = keys;
  takesKeys_ = true;
}

// Returns whether the panel consumed the key. Once it takes keys that is true of every key,
// including releases and keys it has no use for; only presses act.
bool Panel::OnKey(DWORD key, bool down) {
  if (!takesKeys_) return false;
  if (!down) return true;
  if (key == keys_.vkUp || key == keys_.vkLeft) MoveChoice(-1);
  if (key == keys_.vkDown || key == keys_.vkRight) MoveChoice(1);
  if (key == keys_.vkA) pressedByKey_ = ChosenButtonId();
  if (key == keys_.vkB) {
    const DWORD back = WayBackButton(kind_);
    // The way back counts only if this panel really holds that button; otherwise the key is
    // consumed without effect.
    if (back != 0 && HasButton(back)) pressedByKey_ = back;
  }
  return true;
}

DWORD Panel::TakeKeyPress() {
  // Reading clears the press, so each is reported once; 0 means none is waiting. A second press
  // before this call replaces the first.
  return std::exchange(pressedByKey_, 0);
}
