/*
 * Finds an entry's name and menu by scanning its lines once, keeping only keys of the main group
 * and translating its categories through a fixed table.
 */
#include "MenuPlace.h"

#include <QStringList>
#include <utility>

namespace {

// The freedesktop main menu categories and the names desktops give their menus.
constexpr std::pair<const char*, const char*> kMenus[] = {
    {"AudioVideo", "Sound & Video"}, {"Audio", "Sound & Video"}, {"Video", "Sound & Video"},
    {"Development", "Programming"},  {"Education", "Education"}, {"Game", "Games"},
    {"Graphics", "Graphics"},        {"Network", "Internet"},    {"Office", "Office"},
    {"Science", "Science"},          {"Settings", "Settings"},   {"System", "System"},
    {"Utility", "Accessories"},
};

// The order of the entry decides, not that of the table: "Qt;Game;Utility;" skips the unknown "Qt"
// and gives "Games". The comparison is case-sensitive.
QString MenuOf(const QString& categories) {
  for (const QString& category : categories.split(u';', Qt::SkipEmptyParts)) {
    for (const auto& [main, menu] : kMenus) {
      if (category == QLatin1String(main)) return QString::fromLatin1(menu);
    }
  }
  return {};
}

}  // namespace

MenuPlace MenuPlaceOf(const QByteArray& desktopEntry) {
  MenuPlace place;
  bool inMainGroup = false;
  for (const QString& rawLine : QString::fromUtf8(desktopEntry).split(u'\n')) {
    const QString line = rawLine.trimmed();
    if (line.startsWith(u'[')) {
      // Other groups, such as the one of a menu action, have a Name of their own that would
      // otherwise replace the entry's.
      inMainGroup = line == QStringLiteral("[Desktop Entry]");
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    // Translated keys such as "Name[de]" do not match, so the untranslated name is used.
    if (key == u"Name") place.name = value;
    if (key == u"Categories") place.category = MenuOf(value);
  }
  return place;
}
