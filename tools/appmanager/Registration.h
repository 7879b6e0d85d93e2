#pragma once

#include <QString>

class RegistryStore;

// The key under which the setup looks for the application manager.
inline const QString kAppManagerKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE");

// Records the absolute path of the program as the application manager and returns it. Throws
// ESetupError when the program is not an executable file or the store cannot be written.
QString RegisterAppManager(RegistryStore& store, const QString& program);

// Removes the record; false when there was none.
bool UnregisterAppManager(RegistryStore& store);
