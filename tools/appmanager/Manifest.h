#pragma once
// The record of what an installation put in place.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The list of files an installation put in place, with what each held, so that the uninstall
// removes exactly those and leaves a file the user changed since.
struct ManifestEntry {
  QString path;       // absolute
  QByteArray sha256;  // hex
  qint64 size = 0;
};

ManifestEntry ManifestEntryFor(const QString& path, const QByteArray& data);
QByteArray ManifestText(const std::vector<ManifestEntry>& entries);
// nullopt when there is no manifest; throws ESetupError when it cannot be read or is malformed.
std::optional<std::vector<ManifestEntry>> ReadManifest(const QString& path);

enum class FileState { AsInstalled, Changed, Missing };
FileState StateOf(const ManifestEntry& entry);
