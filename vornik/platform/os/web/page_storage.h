#pragma once
// The web edition's device folder lives in the page's persistent storage (IndexedDB, through
// Emscripten's IDBFS): a mounted folder read in once at start and written out after every change
// (PersistDeviceFolderChange, platform/os/files/persist.h).

#include <string>

// Mounts the storage at `folder` and reads in what the page kept there; waits until that is done.
// False, with `problem` set, when the browser keeps nothing: the folder then lasts as long as the
// page, and the page says so on its message line.
bool OpenPageStorage(const std::string& folder, std::string& problem);
