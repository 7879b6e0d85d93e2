#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The folder and the name with exactly one separator between them; a folder that already ends in
// '/' or '\' gets none added, and an empty folder gives the bare name.
QString JoinPath(const QString& folder, const QString& name);

// The user's temporary folder, ending in a separator.
QString GetTempDir();

// Switches the busy cursor on (true) and back (false); the wizard plugs in its own.
using BusyCursorHandler = std::function<void(bool busy)>;

// Starts the program with its arguments and waits until it ends; returns its exit code. The busy
// cursor is on for the whole call and comes back also when the call fails.
int RunProcessAndWait(const QString& program, const QStringList& arguments,
                      const BusyCursorHandler& busyCursor = {});

// The application manager's command line as the user may see it: both paths quoted, one blank.
QString AppManagerCommandLine(const QString& appManagerPath, const QString& descriptionFilePath);

// Hands the description file beside the setup to the application manager and waits for it.
int RunAppManagerAndWait(const QString& appManagerPath, const QString& programFolder,
                         const QString& iniFileName, const BusyCursorHandler& busyCursor = {});
