#pragma once
// A button drawn from two pictures, normal and pressed. Its id is the id of its normal picture.
// Positions are relative to the panel that holds it.

#include "platform/kit/gapidraw.h"

class ImageButton {
 public:
  ImageButton(HINSTANCE instance, DWORD normalId, DWORD pressedId);
  ImageButton(const ImageButton&) = delete;
  ImageButton& operator=(const ImageButton&) = delete;

  void Press();
  void Release();
  // Strict on the left and top: the button's first column and first row are outside.
  bool Contains(LONG px, LONG py) const;

  DWORD Width() const;
  DWORD Height() const;
  DWORD Id() const { return normalId_; }
  DWORD PressedId() const { return pressedId_; }
  bool Pressed() const { return pressed_; }
  CGapiSurface& Face() { return face_; }
  // Counts the changes of the face (each press and release draws it again).
  unsigned FaceChanges() const { return faceChanges_; }

  LONG x = 0, y = 0;

 private:
  HINSTANCE instance_;
  CGapiSurface normalImage_;
  CGapiSurface pressedImage_;
  DWORD normalId_;
  DWORD pressedId_;
  CGapiSurface face_;
  bool pressed_ = false;
  unsigned faceChanges_ = 0;
};
