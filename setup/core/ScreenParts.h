#pragma once
// The numbers that name the parts of the wizard in the setup data: the prefix of each text's key
// ("2.EULA") and the number of each page's switch ("Use2").

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// 1 to 3 are the pages in the order they are shown; 0 (the main window's messages) and 4 (the
// buttons) carry texts only.
enum ScreenPart : std::int32_t {
  Part_MainWindow = 0,
  Page_Welcome = 1,
  Page_License = 2,
  Page_Finish = 3,
  Part_Buttons = 4,
};

inline constexpr std::array<ScreenPart, 3> kWizardPages = {Page_Welcome, Page_License, Page_Finish};

// "<part>.<name>", the key of one text in a language's section.
inline QString TextKeyOf(ScreenPart part, QStringView name) {
  return QString::number(part) + u'.' + name.toString();
}

// "Use<page>", the key in "General" that switches a page on.
inline QString PageSwitchKey(ScreenPart page) {
  return QStringLiteral("Use") + QString::number(page);
}
