#pragma once
// The INI reader the pointer file and the setup data share.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// The in-memory INI reader of the setup: sections and keys parsed from a text by the rules shared
// by the pointer file and the setup data.
class IniDocument {
 public:
  // Lines end in CR LF, CR or LF; a zero character ends the text.
  static IniDocument Parse(QStringView text);

  // A missing file reads as an empty document. Anything else that is not a regular file of at
  // most kMaxPlainFileBytes raises ESetupError naming the file.
  static IniDocument LoadPlainFile(const QString& path);
  // Plain INI files (the pointer file) hold a few lines.
  static constexpr qint64 kMaxPlainFileBytes = 64 * 1024;

  std::optional<QString> Value(QStringView section, QStringView key) const;
  QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
  // Section names as written, in file order.
  QStringList SectionNames() const;

 private:
  struct Section {
    QString name;  // empty once a later section of the same name replaced it
    bool live;
  };
  struct ValueKey {
    std::size_t section;
    QString foldedKey;
    bool operator==(const ValueKey&) const = default;
  };
  friend std::size_t qHash(const ValueKey& key, std::size_t seed) {
    return qHashMulti(seed, key.section, key.foldedKey);
  }

  void OpenSection(QStringView name);

  std::vector<Section> sections_;
  QHash<QString, std::size_t> sectionIndex_;  // folded name -> index in sections_
  // One table for all sections keeps small sections cheap.
  QHash<ValueKey, QString> values_;
};
