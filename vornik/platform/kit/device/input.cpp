#include "platform/kit/gapidraw.h"
#include "platform/os/window/keys.h"

// The desktop's key mapping lives in the OS layer; the kit only names the codes.
HRESULT CGapiInput::OpenInput() {
  return GD_OK;
}
HRESULT CGapiInput::CloseInput() {
  return GD_OK;
}

HRESULT CGapiInput::GetKeyList(GDKEYLIST* list) {
  if (list == nullptr) return GDERR_INVALIDPARAMS;
  *list = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_APP4};
  return GD_OK;
}
