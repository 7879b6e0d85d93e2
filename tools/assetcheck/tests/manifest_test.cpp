// The manifest lists exactly the resources the game loads, each with a file that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "resource_files.h"

namespace {

using Key = std::pair<std::string, int>;

// This list is kept by hand, apart from the manifest, so adding or dropping a resource means
// changing both.
std::set<Key> RequiredResources() {
  std::set<Key> required;
  for (int id : {104, 106, 108, 109, 110, 111, 112, 113, 140, 144, 153})
    required.insert({"BIN", id});
  for (int id : {114, 115, 130, 131, 132, 133, 134, 135, 136, 137, 142, 143, 146, 147,
                 148, 149, 150, 157, 158, 167, 168, 169, 170, 171, 172, 173, 174})
    required.insert({"BUTTONS", id});
  for (int id = 116; id <= 129; ++id) required.insert({"SNAKE", id});
  for (int id : {154, 155, 159}) required.insert({"WAVE", id});
  for (int id = 160; id <= 164; ++id) required.insert({"THEMES", id});
  required.insert({"ICON", 166});
  return required;
}

TEST(Manifest, ListsEveryResourceOnceWithAnExistingFile) {
  std::ifstream in(ResourcePath("manifest.txt"));
  ASSERT_TRUE(in) << "no manifest";
  std::set<Key> listed;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string type, id, file, extra;
    if (!(fields >> type)) continue;  // blank or comment
    // Exactly three fields are wanted, so a file name cannot contain spaces.
    ASSERT_TRUE(fields >> id >> file && !(fields >> extra)) << "want TYPE ID FILE: " << line;
    // Checked before std::stoi, which would read "12x" as 12 and throw on a word.
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << line;
    // insert reports false in `second` when the pair is already there.
    EXPECT_TRUE(listed.insert({type, std::stoi(id)}).second) << "listed twice: " << line;
    EXPECT_TRUE(std::filesystem::is_regular_file(ResourcePath(file))) << "missing: " << line;
  }
  // Comparing whole sets catches missing and surplus entries alike.
  EXPECT_EQ(listed, RequiredResources());
}

}  // namespace
