#include "platform/os/files/persist.h"

// On the desktop the replaced file and its folder have already reached the disk.
void PersistDeviceFolderChange() {}
