// The sounds are 8-bit mono PCM WAVE files of the table's rates and lengths, silent at both ends
// (no click) and never at full scale (no clipping).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "resource_files.h"

namespace {

// Reads each listed WAVE resource and checks its header at fixed byte offsets, then looks at the
// samples themselves. A row pairs a resource id with the rate and length expected of it, and the
// one parameterized test runs once for each row. Size checks that stop the test come before the
// reads that rely on them.
struct SoundRow {
  int id;
  std::uint32_t rate;
  double seconds;
};

class Sounds : public testing::TestWithParam<SoundRow> {};

TEST_P(Sounds, AreCleanPcmOfTheirRateAndLength) {
  const SoundRow& row = GetParam();
  const auto wav = ReadResourceBytes(ManifestFile("WAVE", row.id));
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le32(wav, 16), 16u);
  EXPECT_EQ(Le16(wav, 20), 1) << "PCM";
  EXPECT_EQ(Le16(wav, 22), 1) << "mono";
  EXPECT_EQ(Le32(wav, 24), row.rate);
  EXPECT_EQ(Le32(wav, 28), row.rate) << "bytes per second";
  EXPECT_EQ(Le16(wav, 32), 1) << "block align";
  EXPECT_EQ(Le16(wav, 34), 8) << "bits";
  ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  const std::uint32_t count = Le32(wav, 40);
  // The iterators below would run past the buffer if the chunk claimed more bytes than the file
  // holds.
  ASSERT_LE(44 + count, wav.size());
  // One byte is one sample: 0.7 s at 11025 allows 6946 to 8489 bytes.
  EXPECT_NEAR(count / static_cast<double>(row.rate), row.seconds, row.seconds * 0.1);

  const auto first = wav.begin() + 44, last = first + count;
  // 8-bit PCM is unsigned around 128, so silence means 126 to 130.
  EXPECT_NEAR(*first, 128, 2);
  EXPECT_NEAR(*(last - 1), 128, 2);
  const auto [low, high] = std::minmax_element(first, last);
  EXPECT_GT(*low, 0);
  EXPECT_LT(*high, 255);
  EXPECT_GT(*high - *low, 150) << "audible";
}

INSTANTIATE_TEST_SUITE_P(Resources, Sounds,
                         testing::Values(SoundRow{154, 11025, 0.7}, SoundRow{155, 22050, 0.13},
                                         SoundRow{159, 11025, 0.8}),
                         [](const testing::TestParamInfo<SoundRow>& info) {
                           return "WAVE_" + std::to_string(info.param.id);
                         });

}  // namespace
