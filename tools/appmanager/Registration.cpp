/*
 * Checks that the program can be run, then stores its absolute path as the default value of one
 * registry key, which unregistering removes.
 */
#include "Registration.h"

#include <QFileInfo>

#include "core/AppManagerKey.h"
#include "core/RegistryStore.h"
#include "core/SetupError.h"

QString RegisterAppManager(RegistryStore& store, const QString& program) {
  const QFileInfo info(program);
  // QFileInfo follows links here, while absoluteFilePath keeps the link's own name.
  if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
    throw ESetupError(
        QStringLiteral("\"%1\" is not an executable file; nothing was registered.").arg(program));
  }
  const QString path = info.absoluteFilePath();
  store.WriteDefaultValue(kAppManagerKey, path);
  return path;
}

bool UnregisterAppManager(RegistryStore& store) {
  return store.RemoveDefaultValue(kAppManagerKey);
}
