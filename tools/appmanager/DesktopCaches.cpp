/*
 * Runs one desktop tool for each cache file that already exists and collects a warning for each
 * run that fails. A cache or tool that is absent is passed over silently. The tools run one after
 * the other, and the call blocks until both are done.
 */
#include "DesktopCaches.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The limit of 30 seconds holds for each tool, so two hanging tools can take about a minute.
constexpr int kToolTimeoutMs = 30000;

struct CacheTool {
  QString folder;
  QString cacheFile;
  QString program;
  QStringList arguments;
};

}  // namespace

QStringList RefreshDesktopCaches(const InstallLocations& where) {
  const CacheTool tools[] = {
      {where.applicationsDir,
       QStringLiteral("mimeinfo.cache"),
       QStringLiteral("update-desktop-database"),
       {QStringLiteral("-q"), where.applicationsDir}},
      {where.hicolorIconsDir,
       QStringLiteral("icon-theme.cache"),
       QStringLiteral("gtk-update-icon-cache"),
       {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-f"), where.hicolorIconsDir}},
  };
  QStringList warnings;
  for (const CacheTool& tool : tools) {
    if (!QFileInfo::exists(tool.folder + u'/' + tool.cacheFile)) continue;
    const QString program = QStandardPaths::findExecutable(tool.program);
    if (program.isEmpty()) continue;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, tool.arguments);
    const bool ended = process.waitForFinished(kToolTimeoutMs);
    if (!ended) process.kill();
    // waitForFinished is also false when the tool could not be started, so that is reported like a
    // timeout.
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      warnings << QStringLiteral("%1 could not refresh \"%2\".").arg(tool.program, tool.folder);
    }
  }
  return warnings;
}
