/*
 * Runs one command line of the tool and turns its outcome into an exit code. Help and version are
 * answered first, then the command name and the number of arguments are checked, and only after
 * that is a file touched. The helpers report file trouble by throwing ESetupError, which becomes a
 * message on err and exit code 1, while a wrong command line goes through Usage and gives 2.
 */
#include "SetupDataTool.h"

#include <QFile>
#include <string>

#include "CheckReport.h"
#include "core/SetupError.h"
#include "core/WholeFile.h"
#include "core/uScramble.h"
#include "project_version.h"

namespace {

constexpr const char* kUsage =
    "Usage: setupdata <command> <arguments>\n"
    "\n"
    "Writes and inspects the scrambled setup data that the setup wizard reads.\n"
    "\n"
    "Commands:\n"
    "  encode <plain.ini> <setup data>   scramble a plain INI text into setup data\n"
    "  decode <setup data> <plain.ini>   unscramble setup data back into its plain text\n"
    "  check <setup data>                report names, languages, pages and missing texts\n"
    "  --help                            show this text\n"
    "  --version                         show the program's name and version\n"
    "\n"
    "Exit codes: 0 success, 1 a file could not be read or written or check found a fault\n"
    "that stops the setup, 2 wrong command line.\n";

QByteArray ReadPlainFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ESetupError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  }
  return file.readAll();
}

// The target is replaced only once it is completely written.
void WriteWholeFile(const QString& path, const QByteArray& bytes) {
  // A returned value is the reason for the failure; an empty result means the file was replaced.
  if (const auto failure = ReplaceWholeFile(path, bytes)) {
    throw ESetupError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, *failure));
  }
}

// The whole text in one piece, so that the key runs on from the start of the file.
void Encode(const QString& plainPath, const QString& setupDataPath) {
  QByteArray bytes = ReadPlainFile(plainPath);
  // Scrambles in place, in the buffer just read, so the plain file itself stays as it was.
  ScrambleBytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
  WriteWholeFile(setupDataPath, bytes);
}

// Read as the setup reads it: one call over the whole file.
void Decode(const QString& setupDataPath, const QString& plainPath) {
  TEncodedStream stream(setupDataPath, QIODevice::ReadOnly);
  QByteArray bytes(static_cast<qsizetype>(stream.Size()), Qt::Uninitialized);
  // The buffer starts uninitialized, so it is cut to the bytes really read; otherwise a short read
  // would put garbage at the end of the plain file.
  bytes.truncate(static_cast<qsizetype>(stream.Read(bytes.data(), bytes.size())));
  WriteWholeFile(plainPath, bytes);
}

int Usage(std::ostream& err, const char* problem) {
  err << "setupdata: " << problem << "\nTry 'setupdata --help'.\n";
  return kExitUsage;
}

}  // namespace

int RunSetupDataTool(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.isEmpty()) return Usage(err, "no command given");
  const QString& command = arguments.front();
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "--version" && arguments.size() == 1) {
    out << "setupdata " << kProjectVersion << "\n";
    return kExitOk;
  }
  // The count includes the command itself: check and its file make 2, encode and its two files
  // make 3.
  const qsizetype expected = (command == "check") ? 2 : 3;
  // Tested before the count, so a mistyped command is named as unknown whatever follows it.
  if (command != "encode" && command != "decode" && command != "check") {
    const std::string kind = command.startsWith(u'-') ? "unknown option '" : "unknown command '";
    // The temporary string lives until Usage returns, which keeps the c_str() pointer valid during
    // the call.
    return Usage(err, (kind + command.toStdString() + "'").c_str());
  }
  if (arguments.size() != expected) return Usage(err, "wrong number of arguments");
  try {
    if (command == "encode") {
      Encode(arguments[1], arguments[2]);
    } else if (command == "decode") {
      Decode(arguments[1], arguments[2]);
    } else {
      // A fault found by check gives exit code 1 without an exception; its explanation is in the
      // report on out.
      return WriteCheckReport(TScrambeledMemIniFile(arguments[1]), out) ? kExitOk : kExitFailure;
    }
  } catch (const ESetupError& error) {
    err << "setupdata: " << error.what() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}
