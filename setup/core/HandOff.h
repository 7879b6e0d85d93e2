#pragma once
// The hand-off to the application manager, and the path helpers the other units share.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/ChildProcess.h"

// The folder and the name with exactly one separator between them; a folder that already ends in
// '/' or '\' gets none added, and an empty folder gives the bare name.
QString JoinPath(const QString& folder, const QString& name);

// The user's temporary folder, ending in a separator.
QString GetTempDir();

// Switches the busy cursor on (true) and back (false); the wizard plugs in its own.
using BusyCursorHandler = std::function<void(bool busy)>;

// Starts the program with its arguments and waits until it ends; returns its exit code. The busy
// cursor is on for the whole call and comes back also when the call fails.
// keepWaiting runs between wait slices (see RunChildAndWait): the wizard keeps its window painted
// there and returns false to end the child early.
// errorOutput, when given, receives the start of the program's standard error (RunChildAndWait).
int RunProcessAndWait(const QString& program, const QStringList& arguments,
                      const BusyCursorHandler& busyCursor = {},
                      const KeepWaiting& keepWaiting = {}, QString* errorOutput = nullptr);

// Hands the description file beside the setup to the application manager and waits for it.
int RunAppManagerAndWait(const QString& appManagerPath, const QString& programFolder,
                         const QString& iniFileName, const BusyCursorHandler& busyCursor = {},
                         const KeepWaiting& keepWaiting = {}, QString* errorOutput = nullptr);
