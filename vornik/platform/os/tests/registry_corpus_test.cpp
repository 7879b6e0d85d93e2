// The registry reader's fuzzing seeds, each a text that once mattered, read, written and read
// again in every test run: the same keys and values, nothing left over.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/registry/registry_text.h"

namespace {

// Sends each seed file through parse, format and parse again, then compares the two parsed results
// key by key and value by value, in order. Formatting the second result must also give the same
// text as the first time.
TEST(RegistryCorpus, EverySeedReadsBackAsItWasRead) {
  std::filesystem::path corpus = std::filesystem::path(VORNIK_FUZZ_CORPUS) / "registry_text";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    // Damage in the seed itself is not checked, only in the text written from it.
    ParsedRegistry first = ParseRegistryTextReporting(text.str());
    std::string written = FormatRegistryText(first.contents);
    ParsedRegistry again = ParseRegistryTextReporting(written);
    EXPECT_EQ(again.damagedLines, 0u);
    // Stops the test on a mismatch, because the loop below indexes both lists with the same k.
    ASSERT_EQ(again.contents.size(), first.contents.size());
    for (std::size_t k = 0; k < first.contents.size(); ++k) {
      EXPECT_EQ(again.contents[k].path, first.contents[k].path);
      ASSERT_EQ(again.contents[k].values.size(), first.contents[k].values.size());
      for (std::size_t v = 0; v < first.contents[k].values.size(); ++v) {
        EXPECT_EQ(again.contents[k].values[v].name, first.contents[k].values[v].name);
        EXPECT_EQ(again.contents[k].values[v].type, first.contents[k].values[v].type);
        EXPECT_EQ(again.contents[k].values[v].data, first.contents[k].values[v].data);
      }
    }
    EXPECT_EQ(FormatRegistryText(again.contents), written);
    ++seeds;
  }
  // Without this an empty corpus folder would pass with nothing read.
  EXPECT_GE(seeds, 5);
}

}  // namespace
