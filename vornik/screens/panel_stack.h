#pragma once
// The open panels, newest on top, guarded by a re-entrant lock: the frame thread draws the top
// panel under it while the window thread presses buttons, and an action taken under the lock
// opens or closes panels on the same thread.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "screens/panel.h"
#include "screens/panel_input.h"

class PanelStack {
 public:
  PanelStack() = default;
  PanelStack(const PanelStack&) = delete;
  PanelStack& operator=(const PanelStack&) = delete;

  void Lock();
  void Unlock();

  // Each takes the lock itself.
  void Push(std::unique_ptr<Panel> panel);
  Panel* Topmost();  // null when empty
  void CloseTop();   // destroys the top panel; with none, only clears the showing flag

  // The one entry for every input, before the game sees it (takes the lock itself). While a
  // panel is open the stylus is all the top panel's; a key is the top panel's when its OnKey
  // takes it. With no panel open nothing is taken.
  PanelResponse Respond(const PanelInput& input);

  // True while a panel is open; read without the lock, possibly a frame late.
  bool Showing() const { return showing_.load(); }

  // Bottom first. The caller holds the lock while it uses the result.
  std::size_t Size();
  Panel* At(std::size_t i);

  // Destroys every panel.
  void Clear();

 private:
  std::recursive_mutex lock_;
  std::vector<std::unique_ptr<Panel>> panels_;
  std::atomic<bool> showing_{false};
};
