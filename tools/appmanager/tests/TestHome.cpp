/*
 * Gives tests a throwaway home folder with a description file beside it, and restores environment
 * variables when a scope ends.
 */
#include "TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "CabBuilder.h"

// wasSet_ is kept apart from the saved bytes because a variable set to nothing and an unset one
// both read as empty.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const char* value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
  if (value) {
    qputenv(name, value);
  } else {
    qunsetenv(name);
  }
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  if (wasSet_) {
    qputenv(name_, saved_);
  } else {
    qunsetenv(name_);
  }
}

TestHome::TestHome() {
  EXPECT_TRUE(root_.isValid());
  EXPECT_TRUE(QDir().mkpath(Home()));
  WriteFile(DescriptionFile(), kTestDescription);
}

QStringList TestHome::FilesUnderHome() const {
  QStringList files;
  // Links whose target is gone and FIFOs are listed through QDir::System; folders are not.
  QDirIterator it(Home(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(Home()).relativeFilePath(it.next());
  files.sort();
  return files;
}
