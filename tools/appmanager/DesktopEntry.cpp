/*
 * Rewrites a desktop entry as a list of text lines, so that lines it does not edit keep their
 * content and order. DesktopEntryForProgram checks the packaged text and points Exec and Icon at
 * the installation; WithUninstallAction expects an entry with a main group, such as that result,
 * and adds the uninstall action. Both track the current group by its "[" line and share IsKeyLine
 * and the Exec quoting.
 */
#include "DesktopEntry.h"

#include <QStringDecoder>
#include <QStringList>

#include "core/SetupError.h"

namespace {

const QString kMainGroup = QStringLiteral("[Desktop Entry]");

ESetupError EntryError(const QString& reason) {
  return ESetupError(QStringLiteral("The package's desktop entry %1").arg(reason));
}

// After the key just blanks may come before "=", so "Exec = x" matches while "Icon[de]=x" does not
// and stays as it was.
bool IsKeyLine(const QString& line, QStringView key) {
  if (!line.startsWith(key)) return false;
  const QStringView rest = QStringView(line).sliced(key.size()).trimmed();
  return rest.startsWith(u'=');
}

}  // namespace

// Two layers of escaping are applied in order: the path /a$b first becomes "/a\$b" in quotes, then
// "/a\\$b" as a string value. A backslash in the path therefore ends up as four.
QString DesktopExecArgument(const QString& programPath) {
  QString quoted;
  for (const QChar c : programPath) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      throw ESetupError(
          QStringLiteral("The program path \"%1\" holds a control character and cannot be "
                         "started from a desktop entry.")
              .arg(programPath));
    }
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted = u'"' + quoted + u'"';
  // Then the string value rules: a backslash is written twice; '%' would start a field code.
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return quoted;
}

QByteArray DesktopEntryForProgram(const QByteArray& packaged, const QString& programPath,
                                  const QString& iconName) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(packaged);
  if (decoder.hasError()) throw EntryError(QStringLiteral("is not UTF-8 text."));

  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  bool inMainGroup = false;
  bool sawMainGroup = false;
  bool replaced = false;
  qsizetype mainGroupLine = -1;
  // Without an icon name this starts as true, so no Icon line is added at the end.
  bool iconSet = iconName.isEmpty();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString& line = lines[i];
    if (line.startsWith(u'[')) {
      inMainGroup = line.trimmed() == kMainGroup;
      if (inMainGroup && !sawMainGroup) mainGroupLine = i;
      sawMainGroup = sawMainGroup || inMainGroup;
    } else if (inMainGroup && !iconName.isEmpty() && IsKeyLine(line, u"Icon")) {
      line = QStringLiteral("Icon=") + iconName;
      iconSet = true;
    } else if (inMainGroup && IsKeyLine(line, u"Exec")) {
      line = QStringLiteral("Exec=") + DesktopExecArgument(programPath);
      replaced = true;
    }
  }
  if (!sawMainGroup) throw EntryError(QStringLiteral("has no [Desktop Entry] group."));
  if (!replaced) throw EntryError(QStringLiteral("has no Exec key."));
  // Inserted after the loop, so that the index noted for the group's header still holds; the new
  // line goes directly below that header.
  if (!iconSet) lines.insert(mainGroupLine + 1, QStringLiteral("Icon=") + iconName);
  return lines.join(u'\n').toUtf8();
}

// The entry must hold a [Desktop Entry] group, because the place for a new Actions line is derived
// from it.
QByteArray WithUninstallAction(const QByteArray& entry, const QString& uninstallerPath) {
  QStringList lines = QString::fromUtf8(entry).split(u'\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  bool inMainGroup = false;
  qsizetype endOfMainGroup = -1;
  bool listed = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString& line = lines[i];
    if (line.startsWith(u'[')) {
      // The header of the next group marks the end: a line inserted at its index still belongs to
      // the main group.
      if (inMainGroup) endOfMainGroup = i;
      inMainGroup = line.trimmed() == kMainGroup;
    } else if (inMainGroup && IsKeyLine(line, u"Actions")) {
      // The list needs a separator before the new name: "Actions=New" becomes
      // "Actions=New;Uninstall;".
      if (!line.trimmed().endsWith(u';')) line += u';';
      line += QStringLiteral("Uninstall;");
      listed = true;
    }
  }
  // No other group followed, so the main group ends with the text.
  if (inMainGroup) endOfMainGroup = lines.size();
  if (!listed) lines.insert(endOfMainGroup, QStringLiteral("Actions=Uninstall;"));
  lines << QString() << QStringLiteral("[Desktop Action Uninstall]")
        << QStringLiteral("Name=Uninstall") << QStringLiteral("Name[de]=Deinstallieren")
        << QStringLiteral("Name[fr]=D\u00E9sinstaller")
        << QStringLiteral("Exec=%1 --uninstall --confirm").arg(DesktopExecArgument(uninstallerPath));
  return (lines.join(u'\n') + u'\n').toUtf8();
}
