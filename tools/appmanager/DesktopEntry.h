#pragma once
// The installed menu entry, made from the packaged one.

#include <QByteArray>
#include <QString>

// The program path as one quoted argument of a desktop entry's Exec key, escaped as the desktop
// entry rules ask (inside the quotes, then as a string value; '%' doubled). Throws ESetupError for
// a path holding a control character, which no Exec line can carry.
QString DesktopExecArgument(const QString& programPath);

// The packaged desktop entry with the Exec key of its "Desktop Entry" group replaced by the
// installed program, so that the menu starts it wherever it was installed. Throws ESetupError when
// the entry is not UTF-8, has no "Desktop Entry" group or no Exec key there. With an icon name,
// the group's Icon key is set to it (added when missing), so that it names the installed icons.
// The entry with a desktop action "Uninstall" that starts `uninstallerPath --uninstall --confirm`:
// named in the main group's Actions key (added when missing, kept and extended when there), and
// its group appended at the end. Throws ESetupError as DesktopExecArgument does.
QByteArray WithUninstallAction(const QByteArray& entry, const QString& uninstallerPath);

QByteArray DesktopEntryForProgram(const QByteArray& packaged, const QString& programPath,
                                  const QString& iconName = {});
