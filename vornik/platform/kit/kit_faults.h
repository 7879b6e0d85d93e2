#pragma once
// Where the kit lets a program make its operations fail as a device would, to see that the game
// copes. With no source of faults installed, an operation pays one atomic load for it.

#include <optional>

#include "platform/os/types.h"

enum class KitOperation { SetDisplayMode, OpenDisplay, GetBackBuffer, Flip, WaitForNextFrame };

class KitFaults {
 public:
  virtual ~KitFaults() = default;
  // The status `op` fails with this time, or none to let it run. Called from any thread.
  virtual std::optional<HRESULT> Take(KitOperation op) = 0;
};

// Installs the source of faults (null: every operation runs). The source must outlive its use.
void UseKitFaults(KitFaults* faults);

// Inside the kit: the failure the installed source gives `op`, if any.
std::optional<HRESULT> TakeKitFault(KitOperation op);
