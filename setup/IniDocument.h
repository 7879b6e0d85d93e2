#pragma once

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

  // A missing file reads as an empty document.
  static IniDocument LoadPlainFile(const QString& path);

  std::optional<QString> Value(QStringView section, QStringView key) const;
  QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
  // Section names as written, in file order.
  QStringList SectionNames() const;

 private:
  struct Section {
    QString name;
    QHash<QString, QString> values;  // keyed by the folded key
    bool live;
  };

  void OpenSection(QStringView name);

  std::vector<Section> sections_;
  QHash<QString, std::size_t> sectionIndex_;  // folded name -> index in sections_
};
