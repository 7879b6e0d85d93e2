#pragma once
// Writing small cabinets for tests, also ones a careful tool would refuse.

#include <QByteArray>
#include <QString>
#include <vector>

// Writes small uncompressed cabinets with any member names, so tests can make the packages a
// careful tool would refuse to make.
struct CabMember {
  QByteArray name;  // stored as given, flagged as UTF-8
  QByteArray data;
};

QByteArray BuildCabinet(const std::vector<CabMember>& members);

// Makes the member at `index` of a built cabinet say it holds `size` bytes, whatever it holds (its
// folder then says it has as many data blocks as it may).
void DeclareMemberSize(QByteArray& cabinet, int index, quint32 size);

// The start of a PNG picture of size×size pixels (its signature and header chunk), then `tail`
// (by default "icon<size>"), which tells the icons apart.
QByteArray IconPng(int size, const QByteArray& tail = {});

// The members of a good game package: a program, a desktop entry and the three icons.
std::vector<CabMember> GoodPackageMembers();

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
