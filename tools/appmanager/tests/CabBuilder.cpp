/*
 * Builds cabinet archives byte by byte, and supplies sample package members and file helpers for
 * the tests. BuildCabinet writes a header, one folder, the member entries and then the data
 * blocks. DeclareMemberSize patches such a result at fixed offsets, so it depends on exactly that
 * layout: a changed header or a second folder must be followed there.
 */
#include "CabBuilder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The most uncompressed data the cabinet format allows in one block.
constexpr int kBlockBytes = 32768;
constexpr quint16 kNameIsUtf8 = 0x80;
constexpr quint16 kArchiveAttribute = 0x20;

// Cabinet numbers are little-endian, whatever the byte order of the machine.
void Put16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

}  // namespace

QByteArray BuildCabinet(const std::vector<CabMember>& members) {
  QByteArray payload;
  QByteArray files;
  for (const CabMember& member : members) {
    Put32(files, static_cast<quint32>(member.data.size()));
    // The member's offset in the joined data, so it must be taken before the member's own data is
    // appended. In GoodPackageMembers the program has 22 + 40000 bytes: its offset is 0 and the
    // next member's is 40022.
    Put32(files, static_cast<quint32>(payload.size()));
    Put16(files, 0);                                    // folder
    // Years count from 1980 in the upper bits, then month and day: 1 May 2024. A fixed date and
    // time make equal members give equal bytes.
    Put16(files, ((2024 - 1980) << 9) | (5 << 5) | 1);  // date
    Put16(files, 12 << 11);                             // time
    Put16(files, kArchiveAttribute | kNameIsUtf8);
    files.append(member.name);
    files.append('\0');
    payload.append(member.data);
  }
  QByteArray blocks;
  int blockCount = 0;
  // The second condition gives an empty payload one empty block. 40022 bytes give two blocks, of
  // 32768 and 7254 bytes.
  for (qsizetype at = 0; at < payload.size() || blockCount == 0; at += kBlockBytes) {
    const QByteArray chunk = payload.mid(at, kBlockBytes);
    Put32(blocks, 0);  // no checksum
    // The stored and the unpacked size, which are equal because nothing is compressed.
    Put16(blocks, static_cast<quint16>(chunk.size()));
    Put16(blocks, static_cast<quint16>(chunk.size()));
    blocks.append(chunk);
    ++blockCount;
  }

  constexpr int kHeaderBytes = 36;
  constexpr int kFolderBytes = 8;
  const quint32 filesAt = kHeaderBytes + kFolderBytes;
  // The entries have variable length because of their names, so the data's place is known only
  // once they are all built.
  const quint32 dataAt = filesAt + static_cast<quint32>(files.size());
  QByteArray cab("MSCF");
  Put32(cab, 0);
  Put32(cab, dataAt + static_cast<quint32>(blocks.size()));
  Put32(cab, 0);
  Put32(cab, filesAt);
  Put32(cab, 0);
  cab.append(char(3));  // version 1.3
  cab.append(char(1));
  Put16(cab, 1);  // folders
  Put16(cab, static_cast<quint16>(members.size()));
  Put16(cab, 0);  // flags
  Put16(cab, 0x1234);
  Put16(cab, 0);
  // The folder's entry starts here, at byte 36: where its data begins, how many blocks it has and
  // how they are packed.
  Put32(cab, dataAt);
  Put16(cab, static_cast<quint16>(blockCount));
  Put16(cab, 0);  // stored, no compression
  cab.append(files);
  cab.append(blocks);
  return cab;
}

void DeclareMemberSize(QByteArray& cabinet, int index, quint32 size) {
  constexpr int kFirstMemberAt = 36 + 8;  // after the header and the one folder
  constexpr int kMemberFieldsBytes = 16;
  // The member count follows six 32-bit fields, the version and the folder count: 24 + 2 + 2 = 28.
  const int members = qFromLittleEndian<quint16>(cabinet.constData() + 28);
  // A bad index returns here, before a byte of the cabinet is changed.
  ASSERT_LT(index, members);
  // The members follow each other in the folder's data: those after it move along.
  qint64 shift = 0;
  qsizetype at = kFirstMemberAt;
  for (int i = 0; i < members; ++i) {
    char* fields = cabinet.data() + at;
    if (i == index) {
      // Signed, so that a smaller size moves the later members back. If 5 bytes are declared as
      // 100, the shift is 95 and a member at offset 5 moves to 100.
      shift = qint64{size} - qFromLittleEndian<quint32>(fields);
      qToLittleEndian(size, fields);
    } else if (i > index) {
      const qint64 offset = qFromLittleEndian<quint32>(fields + 4) + shift;
      qToLittleEndian(static_cast<quint32>(offset), fields + 4);
    }
    // The name ends at the first zero byte after the fixed fields. The search skips those fields
    // because they can hold zeros themselves.
    at = cabinet.indexOf('\0', at + kMemberFieldsBytes) + 1;
  }
  // The folder must seem to have the data blocks for it, or the header is not even taken.
  constexpr int kFolderBlockCountAt = 36 + 4;
  qToLittleEndian(quint16{0xFFFF}, cabinet.data() + kFolderBlockCountAt);
}

QByteArray IconPng(int size, const QByteArray& tail) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  // The chunk's length: 4 bytes of width, 4 of height and the 5 below.
  Put32(png, qToBigEndian<quint32>(13));
  png.append("IHDR");
  Put32(png, qToBigEndian<quint32>(static_cast<quint32>(size)));
  Put32(png, qToBigEndian<quint32>(static_cast<quint32>(size)));
  // The explicit length keeps the zero bytes; without it the text would end at the first of them.
  png.append(QByteArray("\x08\x06\0\0\0", 5));  // 8-bit RGBA
  png.append(tail.isEmpty() ? "icon" + QByteArray::number(size) : tail);
  return png;
}

std::vector<CabMember> GoodPackageMembers() {
  // The program is larger than one data block so that members span blocks.
  QByteArray program("#!/bin/sh\necho vornik\n");
  program.append(QByteArray(40000, '#'));
  return {
      {"vornik", program},
      {"vornik.desktop",
       "[Desktop Entry]\nType=Application\nName=Vornik\nExec=vornik\nIcon=vornik\n"},
      {"vornik-16.png", IconPng(16)},
      {"vornik-32.png", IconPng(32)},
      {"vornik-48.png", IconPng(48)},
  };
}

// A failed assertion returns only from this helper; the calling test is marked as failed but runs
// on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened fails the test and reads as empty.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  return file.readAll();
}
