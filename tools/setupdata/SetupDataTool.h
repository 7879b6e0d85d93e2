#pragma once
// The setup data authoring tool's commands and exit codes.

#include <QStringList>
#include <ostream>

// Runs one command line of the tool (without the program name); returns the exit code.
int RunSetupDataTool(const QStringList& arguments, std::ostream& out, std::ostream& err);

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure =
    1;  // a file could not be read or written, or check found a fault
inline constexpr int kExitUsage = 2;
