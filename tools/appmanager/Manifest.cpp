/*
 * Writes, reads back and checks the record of installed files. Its text is a header line, then a
 * line per file with the SHA-256 in hex, the size and the percent-encoded path, set apart by
 * single spaces; the reader throws on a line of another shape. A record read back can then be held
 * against the disk entry by entry, which tells an untouched file from a changed or a missing one.
 */
#include "Manifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include "InstallLocations.h"
#include "RegularFile.h"
#include "core/SetupError.h"

namespace {

const QByteArray kHeader = "vornik-setup manifest 1";

ESetupError ManifestError(const QString& path, const QString& reason) {
  return ESetupError(QStringLiteral("The list of installed files \"%1\" %2").arg(path, reason));
}

}  // namespace

ManifestEntry ManifestEntryFor(const QString& path, const QByteArray& data) {
  return {path, QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(), data.size()};
}

QByteArray ManifestText(const std::vector<ManifestEntry>& entries) {
  QByteArray text = kHeader + '\n';
  for (const ManifestEntry& entry : entries) {
    // Encoding turns a space into %20 and a line break into %0A, so no path can split a field or a
    // line.
    text += entry.sha256 + ' ' + QByteArray::number(entry.size) + ' ' +
            QUrl::toPercentEncoding(entry.path, "/") + '\n';
  }
  return text;
}

std::optional<std::vector<ManifestEntry>> ReadManifest(const QString& path) {
  const RegularFileRead file = ReadRegularFile(path, kMaxStateFileBytes, Ownership::OwnUnshared);
  if (file.outcome == RegularFileRead::Outcome::Missing) return std::nullopt;
  if (file.outcome == RegularFileRead::Outcome::Refused) {
    throw ManifestError(path, QStringLiteral("is not read: %1.").arg(file.reason));
  }
  const QList<QByteArray> lines = file.bytes.split('\n');
  const auto damaged = [&] { return ManifestError(path, QStringLiteral("is damaged.")); };
  // Each line ends in a line break, so the split leaves an empty last piece: a header and two
  // entries give four pieces. Text cut off inside a line lacks that piece and is refused.
  if (lines.size() < 2 || lines.first() != kHeader || !lines.last().isEmpty()) throw damaged();
  std::vector<ManifestEntry> entries;
  QHash<QString, qsizetype> lineOfPath;
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].split(' ');
    bool sized = false;
    // value() gives an empty array for a field that is not there, so a short line gets as far as
    // the check below.
    ManifestEntry entry{QUrl::fromPercentEncoding(fields.value(2)), fields.value(0),
                        fields.value(1).toLongLong(&sized)};
    if (fields.size() != 3 || !sized || entry.sha256.size() != 64 ||
        !QFileInfo(entry.path).isAbsolute()) {
      throw damaged();
    }
    // The same line twice says nothing new; one file with two contents is a contradiction.
    const auto seen = lineOfPath.constFind(QDir::cleanPath(entry.path));
    if (seen != lineOfPath.constEnd()) {
      if (lines[*seen] != lines[i]) throw damaged();
      continue;
    }
    lineOfPath.insert(QDir::cleanPath(entry.path), i);
    entries.push_back(entry);
  }
  return entries;
}

FileState StateOf(const ManifestEntry& entry) {
  const QFileInfo info(entry.path);
  // exists() follows links and is false for a dangling one; the second test makes that count as
  // Changed, not Missing.
  if (!info.exists() && !info.isSymLink()) return FileState::Missing;
  QFile file(entry.path);
  // A link is Changed even when its target holds the right bytes. The size is compared first,
  // which spares hashing a file that cannot match.
  if (info.isSymLink() || !info.isFile() || info.size() != entry.size ||
      !file.open(QIODevice::ReadOnly)) {
    return FileState::Changed;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return FileState::Changed;
  return hash.result().toHex() == entry.sha256 ? FileState::AsInstalled : FileState::Changed;
}
