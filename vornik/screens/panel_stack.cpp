/*
 * Keeps the open panels in a vector whose back is the top one and offers each input to that panel
 * alone. Push, CloseTop and Clear change the vector and the showing flag under the same lock, so a
 * caller already holding it through Lock can still call them.
 */
#include "screens/panel_stack.h"

void PanelStack::Lock() {
  lock_.lock();
}

void PanelStack::Unlock() {
  lock_.unlock();
}

void PanelStack::Push(std::unique_ptr<Panel> panel) {
  if (!panel) return;
  std::lock_guard guard(lock_);
  showing_.store(true);
  panels_.push_back(std::move(panel));
}

Panel* PanelStack::Topmost() {
  std::lock_guard guard(lock_);
  return panels_.empty() ? nullptr : panels_.back().get();
}

void PanelStack::CloseTop() {
  std::lock_guard guard(lock_);
  if (!panels_.empty()) panels_.pop_back();
  // The flag falls only with the last panel; closing one of two hands input to the one beneath.
  if (panels_.empty()) showing_.store(false);
}

PanelResponse PanelStack::Respond(const PanelInput& input) {
  std::lock_guard guard(lock_);
  PanelResponse response;
  if (!showing_.load()) return response;
  Panel* top = panels_.empty() ? nullptr : panels_.back().get();
  if (top) response.kind = top->Kind();
  using Kind = PanelInput::Kind;
  switch (input.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      // A declined key leaves taken false, though kind is still filled in.
      response.taken = top && top->OnKey(input.key, input.kind == Kind::KeyDown);
      return response;
    case Kind::StylusDown:
      if (top) response.button = top->StylusDown(input.x, input.y);
      break;
    case Kind::StylusMove:
      if (top) response.button = top->StylusMove(input.x, input.y);
      break;
    case Kind::StylusUp:
      if (top) response.button = top->StylusUp(input.x, input.y);
      break;
  }
  // A stylus point that hits no button is taken too, with button left at 0.
  response.taken = true;
  return response;
}

std::size_t PanelStack::Size() {
  std::lock_guard guard(lock_);
  return panels_.size();
}

Panel* PanelStack::At(std::size_t i) {
  std::lock_guard guard(lock_);
  return i < panels_.size() ? panels_[i].get() : nullptr;
}

void PanelStack::Clear() {
  std::lock_guard guard(lock_);
  panels_.clear();
  showing_.store(false);
}
