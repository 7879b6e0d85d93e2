#pragma once
// The last step of a write-through: where the device folder's storage keeps changes only when
// told to (a web page's IndexedDB), tells it. Called after a file was replaced whole.
void PersistDeviceFolderChange();
