#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

struct archive_entry;

// The most a single member may hold: members are read into memory before anything is installed.
inline constexpr qint64 kMaxPackageMemberBytes = 256LL * 1024 * 1024;

// Why a member name may not be used (absolute, a drive, a ".." step, empty), or nullopt when it is
// harmless. Both '/' and '\' separate folders: cabinets come from Windows.
std::optional<QString> UnsafeMemberNameReason(const QString& name);

// Why an entry is not a plain file (a link, a folder, a device), or nullopt when it is one.
std::optional<QString> NotPlainFileReason(archive_entry* entry);

// Reads the cabinet at `path` and returns the bytes of each wanted member, keyed by its wanted
// name (members are matched without regard to case; other harmless members are skipped).
// Throws ESetupError naming the package when it is missing or cannot be read as a cabinet, when
// any member has an unsafe name or is not a plain file, when a wanted member is missing or given
// twice, or when a member is larger than kMaxPackageMemberBytes.
std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted);
// The same, but the members named in `optional` may also be missing; those present are returned.
std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted,
                                                 const QStringList& optional);
