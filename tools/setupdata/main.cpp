/*
 * Converts the arguments from the local encoding, leaves out the program name and returns the
 * tool's exit code.
 */
#include <QStringList>
#include <iostream>

#include "SetupDataTool.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  return RunSetupDataTool(arguments, std::cout, std::cerr);
}
