#pragma once
// Registering this program as the application manager the setup starts.

#include <QString>

class RegistryStore;

// Records the absolute path of the program as the application manager, under kAppManagerKey
// (core/AppManagerKey.h), and returns it. Throws
// ESetupError when the program is not an executable file or the store cannot be written.
QString RegisterAppManager(RegistryStore& store, const QString& program);

// Removes the record; false when there was none.
bool UnregisterAppManager(RegistryStore& store);
