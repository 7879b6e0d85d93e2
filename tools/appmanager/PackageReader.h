#pragma once
// Reading members of the package cabinet, each within its cap.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct archive_entry;

// The most any member may hold (the program; the other members have smaller caps of their own).
inline constexpr qint64 kMaxPackageMemberBytes = 64LL * 1024 * 1024;
// The most the package file and all its members together may hold: the program, its menu entry
// and its icons with a margin. A member is never unpacked past its cap, and one that says it is
// larger is refused before any of it is read.
inline constexpr qint64 kMaxPackageBytes = 80LL * 1024 * 1024;

// A member the caller takes from a package.
struct WantedMember {
  QString name;
  qint64 maxBytes = kMaxPackageMemberBytes;
  bool required = true;
  // When set, the bytes go here in pieces as they are unpacked and are not kept; it throws
  // ESetupError to stop the reading.
  std::function<void(const char* data, qsizetype size)> sink;
};

// Why a member name may not be used (absolute, a drive, a ".." step, empty), or nullopt when it is
// harmless. Both '/' and '\' separate folders: cabinets come from Windows.
std::optional<QString> UnsafeMemberNameReason(const QString& name);

// Why an entry is not a plain file (a link, a folder, a device), or nullopt when it is one.
std::optional<QString> NotPlainFileReason(archive_entry* entry);

// Reads the cabinet at `path` and returns the bytes of each wanted member, keyed by its wanted
// name (members are matched without regard to case; other harmless members are skipped; a member
// with a sink is given as empty bytes). Throws ESetupError naming the package when it is missing,
// not a regular file or larger than kMaxPackageBytes, when it cannot be read as a cabinet, when
// any member has an unsafe name or is not a plain file, when a required member is missing or a
// wanted one given twice, when a wanted member is larger than its cap, or when the members say
// they hold more than kMaxPackageBytes together.
std::map<QString, QByteArray> ReadPackageMembers(const QString& path,
                                                 const std::vector<WantedMember>& wanted);
// The same for members capped at kMaxPackageMemberBytes, all required.
std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted);
// The same, but the members named in `optional` may also be missing; those present are returned.
std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted,
                                                 const QStringList& optional);
