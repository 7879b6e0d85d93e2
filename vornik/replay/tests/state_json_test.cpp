/*
 * Checks the one-line JSON that describes a game state, and the shorter line for an autoplay run.
 * The tests search for pieces of the text rather than parse it, so key order, the space after each
 * colon and comma, and the escapes are all part of what they fix.
 */
#include "replay/state_json.h"

#include <gtest/gtest.h>

namespace {

// The order matters: the test below looks for each key after the one before it.
const char* const kStateKeys[] = {"time",
                                  "title_showing",
                                  "game_running",
                                  "difficulty",
                                  "level",
                                  "levels",
                                  "lives",
                                  "apples_left",
                                  "extra_apples",
                                  "apple_time_left",
                                  "exit_open",
                                  "step_interval",
                                  "score",
                                  "high_score",
                                  "life_threshold",
                                  "direction",
                                  "requested_direction",
                                  "snake",
                                  "snake_sprites",
                                  "pending_growth",
                                  "apples",
                                  "grid",
                                  "panels",
                                  "sound_off",
                                  "saved_level",
                                  "sounds",
                                  "themes"};

TEST(StateJson, EveryKeyInOrderEvenForAnEmptyGame) {
  const std::string json = StateJson(GameSnapshot{}, 0, {});
  std::size_t at = 0;
  for (const char* key : kStateKeys) {
    // The quotes and the colon keep a short name such as "level" from matching inside "levels" or
    // "saved_level".
    const std::string quoted = std::string(1, '"').append(key).append("\": ");
    const std::size_t found = json.find(quoted, at);
    ASSERT_NE(found, std::string::npos) << key;
    // Moving the start forward is what turns the search into an order check; a key written too
    // early is not found.
    at = found;
  }
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
  EXPECT_EQ(json.find('\n'), std::string::npos);
  EXPECT_NE(json.find("\"snake\": [], \"snake_sprites\": [], "), std::string::npos);
  EXPECT_NE(json.find("\"panels\": [], "), std::string::npos);
}

TEST(StateJson, WritesValuesListsAndPanels) {
  GameSnapshot s;
  s.titleShowing = true;
  s.lives = -1;
  s.savedLevel = -1;
  // The third number of each segment is its sprite, which is written to a list of its own.
  s.snake = {{11, 21, 125}, {11, 22, 120}};
  // Cells are indexed 24 * x + y, so this is (3, 7) at 79 and the next is (2, 9) at 57. The apples
  // are expected in index order, not in the order set here.
  s.grid[24 * 3 + 7] = 140;
  s.grid[24 * 2 + 9] = 140;
  s.grid[0] = 3;
  s.panels.push_back(
      {1, u"Say \"h\u00e9\"\\\n", {30, 85, 210, 235}, {{114, {90, 185, 150, 215}, true}}});
  ReplayEvents events{{155, 159}, {u"Vornik_Forest.tsk"}};
  const std::string json = StateJson(s, 1000, events);
  for (const char* expected : {
           "\"time\": 1000, \"title_showing\": true, \"game_running\": false",
           "\"lives\": -1,",
           "\"snake\": [[11, 21], [11, 22]], \"snake_sprites\": [125, 120]",
           "\"apples\": [[2, 9], [3, 7]]",
           "\"grid\": [3, 0, 0,",
           "\"panels\": [{\"kind\": 1, \"text\": \"Say \\\"h\xc3\xa9\\\"\\\\\\u000a\", \"rect\": "
           "[30, 85, "
           "210, 235], \"buttons\": [{\"id\": 114, \"rect\": [90, 185, 150, 215], \"pressed\": "
           "true}]}]",
           "\"saved_level\": -1",
           "\"sounds\": [155, 159], \"themes\": [\"Vornik_Forest.tsk\"]}",
       })
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\nin " << json;
}

TEST(StateJson, AutoplayLine) {
  EXPECT_EQ(AutoplayJson(1000, 3, 123456), "{\"levels\": 1000, \"games\": 3, \"time\": 123456}");
}

}  // namespace
