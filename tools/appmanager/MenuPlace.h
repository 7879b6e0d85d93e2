#pragma once
// Where the installed game shows in the desktop's menu: its entry's name and menu category.

#include <QByteArray>
#include <QString>

struct MenuPlace {
  QString name;      // the entry's Name, e.g. "Vornik"
  QString category;  // the menu its first main category files it under, e.g. "Games"
};

// From a desktop entry's "Desktop Entry" group; the category is empty when it names no
// freedesktop main category.
MenuPlace MenuPlaceOf(const QByteArray& desktopEntry);
