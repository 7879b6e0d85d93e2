/*
 * Compares pairs of state lines with FirstStateDifference and checks which key it reports, with
 * both values as raw text. Equal pairs must give no result, and lines without readable keys are
 * reported whole.
 */
#include "replay/state_compare.h"

#include <gtest/gtest.h>

namespace {

// Spacing between members does not count, and a quoted \"y\": inside a string is not taken for a
// key. With b and c both different, b is reported because it comes first.
TEST(StateCompare, NamesTheFirstDifferingKey) {
  const struct {
    const char* expected;
    const char* actual;
    const char* key;  // null: equal
    const char* expectedValue;
    const char* actualValue;
  } cases[] = {
      {R"({"a": 1, "b": [1, 2]})", R"({"a": 1, "b": [1, 2]})", nullptr, "", ""},
      {R"({"a": 1, "b": [1, 2]})", R"({"a": 1,  "b": [1, 2] })", nullptr, "", ""},
      {R"({"a": 1, "b": [1, 2]})", R"({"a": 1, "b": [1, 3]})", "b", "[1, 2]", "[1, 3]"},
      {R"({"a": 1, "b": 2, "c": 3})", R"({"a": 1, "b": 5, "c": 4})", "b", "2", "5"},
      {R"({"t": "x, \"y\": 1", "n": 1})", R"({"t": "x, \"y\": 1", "n": 2})", "n", "1", "2"},
      {R"({"p": [{"k": 1}, {"k": 2}], "q": 0})", R"({"p": [{"k": 1}, {"k": 3}], "q": 0})", "p",
       R"([{"k": 1}, {"k": 2}])", R"([{"k": 1}, {"k": 3}])"},
      {R"({"a": 1, "b": 2})", R"({"a": 1})", "b", "2", "(missing)"},
      {R"({"a": 1})", R"({"a": 1, "z": 0})", "z", "(missing)", "0"},
      {"not json", R"({"a": 1})", "a", "(missing)", "1"},
      {"garbage", "other garbage", "(the whole line)", "garbage", "other garbage"},
  };
  for (const auto& c : cases) {
    const auto difference = FirstStateDifference(c.expected, c.actual);
    if (c.key == nullptr) {
      // The message is only built on failure, when a difference exists to dereference.
      EXPECT_FALSE(difference) << c.expected << " / " << c.actual << ": " << difference->key;
      continue;
    }
    // Stops the test here, as the lines below dereference the result.
    ASSERT_TRUE(difference) << c.expected << " / " << c.actual;
    EXPECT_EQ(difference->key, c.key) << c.expected;
    EXPECT_EQ(difference->expected, c.expectedValue) << c.expected;
    EXPECT_EQ(difference->actual, c.actualValue) << c.expected;
  }
}

}  // namespace
