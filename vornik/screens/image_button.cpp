#include "screens/image_button.h"

#include "screens/keyed_surface.h"

ImageButton::ImageButton(HINSTANCE instance, DWORD normalId, DWORD pressedId)
    : instance_(instance), normalId_(normalId), pressedId_(pressedId) {
  // The face is a picture of its own, so pressing never alters the normal image.
  LoadKeyedImage(face_, instance_, normalId_, kButtonsType);
  LoadKeyedImage(normalImage_, instance_, normalId_, kButtonsType);
  LoadKeyedImage(pressedImage_, instance_, pressedId_, kButtonsType);
}

void ImageButton::Press() {
  pressed_ = true;
  ++faceChanges_;
  face_.BltFast(0, 0, &pressedImage_, nullptr, GDBLTFAST_KEYSRC, nullptr);
}

void ImageButton::Release() {
  pressed_ = false;
  ++faceChanges_;
  face_.BltFast(0, 0, &normalImage_, nullptr, GDBLTFAST_KEYSRC, nullptr);
}

bool ImageButton::Contains(LONG px, LONG py) const {
  // Widened, so a button near the end of the coordinate range cannot wrap around.
  const std::int64_t right = std::int64_t{x} + Width();
  const std::int64_t bottom = std::int64_t{y} + Height();
  return x < px && px < right && y < py && py < bottom;
}

DWORD ImageButton::Width() const {
  return face_.GetWidth();
}

DWORD ImageButton::Height() const {
  return face_.GetHeight();
}
