/*
 * Takes the wanted members out of a cabinet in one pass with libarchive, and gives up the whole
 * package at the first thing out of order. The overloads that take name lists turn them into
 * WantedMember records for the one that does the reading. There each entry passes the name and
 * kind checks before it is matched, and its bytes then go to the member's sink or into the
 * returned map. A sink is fed while the pass is still going on, so a later entry can make the call
 * throw after the sink has had all its bytes; the caller must be ready to discard them.
 */
#include "PackageReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "RegularFile.h"
#include "core/SetupError.h"

namespace {

struct ArchiveCloser {
  void operator()(archive* reader) const { archive_read_free(reader); }
};

// Prefers the UTF-8 form and falls back to the bytes in the local encoding. With neither, the name
// is empty, which UnsafeMemberNameReason refuses.
QString EntryName(archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
  if (const char* local = archive_entry_pathname(entry)) return QString::fromLocal8Bit(local);
  return {};
}

ESetupError PackageError(const QString& path, const QString& reason) {
  return ESetupError(
      QStringLiteral("The package \"%1\" cannot be installed: %2").arg(path, reason));
}

QString ArchiveErrorText(archive* reader) {
  const char* text = archive_error_string(reader);
  if (!text) return QStringLiteral("it is damaged or incomplete.");
  return QStringLiteral("it is damaged or incomplete (%1).").arg(QString::fromLocal8Bit(text));
}

}  // namespace

std::optional<QString> UnsafeMemberNameReason(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("a member has no name");
  if (name.startsWith(u'/') || name.startsWith(u'\\')) {
    return QStringLiteral("the member \"%1\" has an absolute path").arg(name);
  }
  // No separator is needed after the colon: "C:x" is refused as well as "C:\x".
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (drive.match(name).hasMatch()) {
    return QStringLiteral("the member \"%1\" names a drive").arg(name);
  }
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  // Whole steps are compared, so "a/../b" and "a\..\b" are refused while "a..b" passes.
  if (name.split(separators).contains(QStringLiteral(".."))) {
    return QStringLiteral("the member \"%1\" leads out of its folder").arg(name);
  }
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      return QStringLiteral("a member name holds a control character");
    }
  }
  return std::nullopt;
}

std::optional<QString> NotPlainFileReason(archive_entry* entry) {
  const QString name = EntryName(entry);
  // Links are asked about apart from the type, because a hard link entry can carry the type of a
  // regular file.
  if (archive_entry_hardlink(entry) || archive_entry_symlink(entry)) {
    return QStringLiteral("the member \"%1\" is a link").arg(name);
  }
  if (archive_entry_filetype(entry) != AE_IFREG) {
    return QStringLiteral("the member \"%1\" is not a plain file").arg(name);
  }
  return std::nullopt;
}

std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted) {
  return ReadPackageMembers(path, wanted, {});
}

std::map<QString, QByteArray> ReadPackageMembers(const QString& path, const QStringList& wanted,
                                                 const QStringList& optional) {
  std::vector<WantedMember> members;
  for (const QString& name : wanted + optional) {
    WantedMember& member = members.emplace_back();
    member.name = name;
    // A name given in both lists counts as required.
    member.required = wanted.contains(name);
  }
  return ReadPackageMembers(path, members);
}

std::map<QString, QByteArray> ReadPackageMembers(const QString& path,
                                                 const std::vector<WantedMember>& wanted) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the S_ISREG test
  // then refuses it. Type and size are taken from the open descriptor, so they describe the very
  // file that is read, even if the path is replaced meanwhile.
  const FileDescriptor file(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0 && errno == ENOENT) {
    throw ESetupError(QStringLiteral("The package \"%1\" does not exist.").arg(path));
  }
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    throw PackageError(path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (!S_ISREG(info.st_mode)) throw PackageError(path, QStringLiteral("it is not a file"));
  if (info.st_size > kMaxPackageBytes) {
    throw PackageError(path,
                       QStringLiteral("it is larger than %1").arg(SizeText(kMaxPackageBytes)));
  }

  // Declared after `file` and so destroyed before it: the reader is freed while the owner of its
  // descriptor still exists, also when something below throws.
  std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
  if (!reader) throw PackageError(path, QStringLiteral("out of memory"));
  // No other format and no compression filter is enabled, so another kind of archive fails as
  // unreadable.
  archive_read_support_format_cab(reader.get());
  if (archive_read_open_fd(reader.get(), file.get(), 64 * 1024) != ARCHIVE_OK) {
    throw PackageError(path, ArchiveErrorText(reader.get()));
  }

  std::map<QString, QByteArray> found;
  qint64 declaredTotal = 0;
  archive_entry* entry = nullptr;
  int status = ARCHIVE_OK;
  // After ARCHIVE_WARN the entry is still usable. Any other status ends the loop, and the check
  // behind it tells the regular end from a failure.
  while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK ||
         status == ARCHIVE_WARN) {
    const QString name = EntryName(entry);
    if (auto reason = UnsafeMemberNameReason(name)) throw PackageError(path, *reason);
    if (auto reason = NotPlainFileReason(entry)) throw PackageError(path, *reason);
    // Even a member that is skipped costs its unpacking: together they are capped.
    if (archive_entry_size_is_set(entry)) {
      // A negative size counts as 0, so it cannot make room for others. Members of 50 MiB and 31
      // MiB pass the 80 MiB limit at the second one, before its data is read.
      declaredTotal += std::max<qint64>(archive_entry_size(entry), 0);
      if (declaredTotal > kMaxPackageBytes) {
        throw PackageError(path, QStringLiteral("its members hold more than %1 together")
                                     .arg(SizeText(kMaxPackageBytes)));
      }
    }

    const auto member = std::find_if(wanted.begin(), wanted.end(), [&](const WantedMember& w) {
      return w.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (member == wanted.end()) continue;  // skipped, never installed
    // `found` is keyed by the wanted spelling, so "VORNIK" and "vornik" in one package are the
    // same member given twice.
    if (found.contains(member->name)) {
      throw PackageError(path, QStringLiteral("it holds \"%1\" twice").arg(member->name));
    }
    const auto tooLarge = [&] {
      return PackageError(path, QStringLiteral("the member \"%1\" is larger than %2")
                                    .arg(name, SizeText(member->maxBytes)));
    };
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > member->maxBytes) {
      throw tooLarge();
    }

    QByteArray data;
    qint64 total = 0;
    char buffer[64 * 1024];
    la_ssize_t got = 0;
    while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
      total += got;
      // The bytes are counted too, since an entry may declare no size. The test comes before the
      // piece is handed on, so neither the sink nor `data` gets a byte past the cap: at a cap of
      // 65536, one full buffer passes and the next byte throws.
      if (total > member->maxBytes) throw tooLarge();
      if (member->sink) {
        member->sink(buffer, static_cast<qsizetype>(got));
      } else {
        data.append(buffer, got);
      }
    }
    if (got < 0) throw PackageError(path, ArchiveErrorText(reader.get()));
    // A member with a sink is entered with empty bytes; the checks for duplicates and for missing
    // members rely on its key.
    found.emplace(member->name, std::move(data));
  }
  if (status != ARCHIVE_EOF) throw PackageError(path, ArchiveErrorText(reader.get()));

  // Members may come in any order, so what is missing is known only after the last entry.
  for (const WantedMember& member : wanted) {
    if (member.required && !found.contains(member.name)) {
      throw PackageError(path, QStringLiteral("it does not hold \"%1\"").arg(member.name));
    }
  }
  return found;
}
