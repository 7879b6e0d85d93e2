// The menu place the finished window names, read from the installed desktop entry.
#include <gtest/gtest.h>

#include "MenuPlace.h"

namespace {

struct MenuCase {
  const char* entry;
  const char* name;
  const char* category;
};

class MenuPlaceTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuPlaceTest, NamesTheEntryAndItsMenu) {
  const MenuPlace place = MenuPlaceOf(QByteArray(GetParam().entry));
  EXPECT_EQ(place.name, QString::fromUtf8(GetParam().name));
  EXPECT_EQ(place.category, QString::fromUtf8(GetParam().category));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPlaceTest,
    ::testing::Values(
        MenuCase{"[Desktop Entry]\nName=Vornik\nCategories=Game;ArcadeGame;\n", "Vornik", "Games"},
        // Additional categories alone file it nowhere; the first main one counts.
        MenuCase{"[Desktop Entry]\nName=X\nCategories=ArcadeGame;Utility;Game\n", "X",
                 "Accessories"},
        MenuCase{"[Desktop Entry]\nName=X\nCategories=ArcadeGame;\n", "X", ""},
        // Only the main group: an action's name is not the entry's.
        MenuCase{"[Desktop Entry]\nName=Vornik\nCategories=Game;\n[Desktop Action Uninstall]\n"
                 "Name=Uninstall\n",
                 "Vornik", "Games"},
        MenuCase{"Name=Stray\n[Desktop Entry]\nName[de]=Vornik DE\nName = Vornik\n", "Vornik",
                 ""}));

}  // namespace
