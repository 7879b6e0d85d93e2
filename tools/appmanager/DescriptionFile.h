#pragma once
// Reading the description file the setup hands over.

#include <QString>

// What a description file asks for: one component and the package that holds it.
struct Description {
  QString component;    // the component's section name
  QString displayName;  // its "Description", or the component name when that is empty
  QString packagePath;  // the package file beside the description file
};

// A description file names a component and its package in a few lines; a larger one is refused
// unread.
inline constexpr qint64 kMaxDescriptionFileBytes = 64 * 1024;

// Reads a description file (its format is described in delivery/README.md). Throws ESetupError
// with a message naming the file and what is wrong when the file is missing or unreadable, not a
// regular file or larger than kMaxDescriptionFileBytes, when it names no component or the
// component names no package, or when the package is not a plain file name beside the description
// file.
Description ReadDescription(const QString& path);
