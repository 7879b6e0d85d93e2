#include "core/HandOff.h"

#include <QDir>
#include <QFile>
#include <chrono>

#include "core/ChildProcess.h"

namespace {

constexpr std::chrono::milliseconds kWaitSlice{55};

// Switches the cursor back in the destructor, so this also happens when the start throws. It keeps
// a reference, so the handler must outlive the scope.
class BusyCursorScope {
 public:
  explicit BusyCursorScope(const BusyCursorHandler& handler) : handler_(handler) {
    if (handler_) handler_(true);
  }
  BusyCursorScope(const BusyCursorScope&) = delete;
  BusyCursorScope& operator=(const BusyCursorScope&) = delete;
  ~BusyCursorScope() {
    if (handler_) handler_(false);
  }

 private:
  const BusyCursorHandler& handler_;
};

}  // namespace

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
  return folder + u'/' + name;
}

QString GetTempDir() {
  // Joining with an empty name adds just the missing separator: "/tmp" becomes "/tmp/".
  return JoinPath(QDir::tempPath(), QString());
}

int RunProcessAndWait(const QString& program, const QStringList& arguments,
                      const BusyCursorHandler& busyCursor, const KeepWaiting& keepWaiting,
                      QString* errorOutput) {
  const BusyCursorScope busy(busyCursor);
  std::vector<std::string> nativeArguments;
  nativeArguments.reserve(static_cast<std::size_t>(arguments.size()));
  for (const auto& argument : arguments) {
    nativeArguments.push_back(QFile::encodeName(argument).toStdString());
  }
  std::string kept;
  const int status = RunChildAndWait(QFile::encodeName(program).toStdString(), nativeArguments,
                                     kWaitSlice, keepWaiting, errorOutput ? &kept : nullptr);
  if (errorOutput != nullptr) *errorOutput = QString::fromLocal8Bit(kept);
  return status;
}

int RunAppManagerAndWait(const QString& appManagerPath, const QString& programFolder,
                         const QString& iniFileName, const BusyCursorHandler& busyCursor,
                         const KeepWaiting& keepWaiting, QString* errorOutput) {
  return RunProcessAndWait(appManagerPath, {JoinPath(programFolder, iniFileName)}, busyCursor,
                           keepWaiting, errorOutput);
}
