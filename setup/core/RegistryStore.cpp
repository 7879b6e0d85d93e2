/*
 * Keeps registry-style default values in one JSON object on disk. Each public read, write or
 * removal first brings the key to one form, then loads the whole file afresh and finds the entry
 * without regard to case; a write or removal changes that one entry and puts the whole object
 * back. Nothing is cached between calls, so an instance holds only its path. The key is checked
 * before the file is touched, so a malformed one throws whether or not the file exists.
 */
#include "core/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <utility>

#include "core/FolderPath.h"
#include "core/SetupError.h"
#include "core/WholeFile.h"

namespace {

// "Software\\X" and "\\software\\x" name the same key; an empty path or an empty component
// ("A\\\\B", a trailing backslash) names none.
QString CanonicalKey(const QString& key) {
  // A single leading backslash is dropped before the split, which would otherwise see an empty
  // first component, and is put back in the result. A second one stays and makes the path invalid.
  // Letter case is left to FindEntry.
  QString path = key;
  if (path.startsWith(u'\\')) path.remove(0, 1);
  if (path.isEmpty() || path.split(u'\\').contains(QString())) {
    throw ESetupError(QStringLiteral("The registry key path \"%1\" is not valid.").arg(key));
  }
  return QLatin1Char('\\') + path;
}

// The entry's name as stored, found case-insensitively; empty when there is none.
QString FindEntry(const QJsonObject& entries, const QString& canonicalKey) {
  // A loop, because QJsonObject looks names up case-sensitively. If two entries differ only in
  // case, the first in the object's order is taken.
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    QString stored = it.key();
    // The backslash goes on a copy: the caller needs the name exactly as the file has it to read,
    // replace or remove that entry.
    if (!stored.startsWith(u'\\')) stored.prepend(u'\\');
    if (stored.compare(canonicalKey, Qt::CaseInsensitive) == 0) return it.key();
  }
  return {};
}

}  // namespace

QString RegistryStore::DefaultPath() {
  // An empty variable counts as unset.
  const QString overridden = qEnvironmentVariable("SETUP_REGISTRY");
  if (!overridden.isEmpty()) return overridden;
  QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Relative values are to be ignored, as the base directory rules say.
  if (configHome.isEmpty() || QDir::isRelativePath(configHome)) {
    configHome = QDir::homePath() + QStringLiteral("/.config");
  }
  return configHome + QStringLiteral("/vornik-setup/registry");
}

RegistryStore::RegistryStore(QString path) : path_(std::move(path)) {}

QJsonObject RegistryStore::Load() const {
  const QFileInfo info(path_);
  // No file is an empty store, so the first write can start from here.
  if (!info.exists()) return {};
  QFile file(path_);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
    throw ESetupError(
        QStringLiteral("The registry file \"%1\" cannot be read: %2")
            .arg(path_, info.isDir() ? QStringLiteral("it is a folder") : file.errorString()));
  }
  // readAll() has no failure result of its own; without the check of error(), a partly read file
  // could pass for the whole one.
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw ESetupError(QStringLiteral("The registry file \"%1\" cannot be read: %2")
                          .arg(path_, file.errorString()));
  }
  if (bytes.trimmed().isEmpty()) return {};
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    throw ESetupError(QStringLiteral("The registry file \"%1\" is damaged at byte %2: %3")
                          .arg(path_)
                          .arg(error.offset)
                          .arg(error.errorString()));
  }
  // A JSON array parses without error, yet object() would turn it into an empty table and the next
  // Save would replace the content.
  if (!document.isObject()) {
    throw ESetupError(
        QStringLiteral("The registry file \"%1\" is damaged: it does not hold a table of keys")
            .arg(path_));
  }
  return document.object();
}

void RegistryStore::Save(const QJsonObject& entries) const {
  // The file names the program the wizard starts: only its user may change it or its folder.
  MakeFolderPath(QFileInfo(path_).absolutePath(), kPrivateFolderMode);
  const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Indented);
  if (const auto failure = ReplaceWholeFile(path_, bytes, 0600)) {
    throw ESetupError(
        QStringLiteral("The registry file \"%1\" cannot be written: %2").arg(path_, *failure));
  }
}

std::optional<QString> RegistryStore::ReadDefaultValue(const QString& key) const {
  const QString canonical = CanonicalKey(key);
  const QJsonObject entries = Load();
  const QString stored = FindEntry(entries, canonical);
  if (stored.isEmpty()) return std::nullopt;
  const QJsonValue value = entries.value(stored);
  if (!value.isString()) {
    throw ESetupError(
        QStringLiteral("The registry file \"%1\" is damaged: the key \"%2\" does not hold a text")
            .arg(path_, stored));
  }
  return value.toString();
}

void RegistryStore::WriteDefaultValue(const QString& key, const QString& value) {
  const QString canonical = CanonicalKey(key);
  // Load throws on a damaged file, so a write never replaces one it could not understand.
  QJsonObject entries = Load();
  const QString stored = FindEntry(entries, canonical);
  // A key keeps the spelling it was created with, as in the registry.
  entries.insert(stored.isEmpty() ? canonical : stored, value);
  Save(entries);
}

bool RegistryStore::RemoveDefaultValue(const QString& key) {
  const QString canonical = CanonicalKey(key);
  QJsonObject entries = Load();
  const QString stored = FindEntry(entries, canonical);
  // Leaving before Save means that removing an unknown key creates neither folder nor file.
  if (stored.isEmpty()) return false;
  entries.remove(stored);
  Save(entries);
  return true;
}
