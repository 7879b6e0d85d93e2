#pragma once
// Where the application manager is found: the registry key whose default value is the manager's
// program. The wizard reads it to hand the installation over (HandOff.h); the application manager
// (tools/appmanager) writes it when registered. Both go through RegistryStore.

#include <QString>

inline const QString kAppManagerKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE");
