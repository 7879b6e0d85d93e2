/*
 * Feeds ParseWave well-formed images and a table of broken ones, all made by WaveBuilder. The good
 * cases check the format fields and which bytes count as samples. Each broken case departs from
 * the default image in one respect, either before it is built or in the finished bytes, so a
 * rejection can be traced to one rule. DeclaredRiffSize is checked apart, on the first eight bytes
 * alone.
 */
#include "platform/os/sound/wav.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/os/tests/wave_builder.h"

namespace {

constexpr std::size_t kSizeField = 4;
constexpr std::size_t kFormatChunk = 12;
// 12 bytes of RIFF header, 8 of format chunk header and 16 of format body come first. As with the
// format chunk, the size field follows 4 bytes after the tag.
constexpr std::size_t kDataChunk = 36;  // in a file without extra chunks

TEST(Wave, ReadsEightBitMono) {
  WaveBuilder builder;
  // Five samples are an odd count, so Build appends a pad byte that must not show up among the
  // parsed samples.
  builder.samples = {0x80, 0xFF, 0x00, 0x7F, 0x81};
  std::vector<std::uint8_t> bytes = builder.Build();
  auto wave = ParseWave(bytes);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->channels, 1);
  EXPECT_EQ(wave->sampleRate, 11025);
  EXPECT_EQ(wave->bitsPerSample, 8);
  EXPECT_EQ(std::vector<std::uint8_t>(wave->samples.begin(), wave->samples.end()), builder.samples);
}

TEST(Wave, ReadsSixteenBitStereoInWholeFramesPastOtherChunks) {
  WaveBuilder builder;
  builder.channels = 2;
  builder.bitsPerSample = 16;
  builder.sampleRate = 44100;
  // A frame is 2 channels of 2 bytes, so the 43 bytes hold 10 whole frames; the expected 40 bytes
  // leave out the last 3.
  builder.samples = std::vector<std::uint8_t>(4 * 10 + 3, 1);  // a partial frame at the end
  // An odd-sized chunk: the next one starts after a pad byte.
  builder.extraChunkBeforeFormat = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  auto wave = ParseWave(builder.Build());
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->channels, 2);
  EXPECT_EQ(wave->bitsPerSample, 16);
  EXPECT_EQ(wave->samples.size(), 40u);
}

// A case changes the builder's fields through `build`, which keeps the chunk sizes consistent, or
// the finished bytes through `damage`, which does not. A hook left as {} is an empty function and
// is skipped.
struct BrokenCase {
  const char* label;
  std::function<void(WaveBuilder&)> build;
  std::function<void(std::vector<std::uint8_t>&)> damage;
};

// GoogleTest finds this by its name and argument type, and shows the label in place of the raw
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.label;
}

class BrokenWave : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWave, IsRejected) {
  WaveBuilder builder;
  if (GetParam().build) GetParam().build(builder);
  std::vector<std::uint8_t> bytes = builder.Build();
  if (GetParam().damage) GetParam().damage(bytes);
  EXPECT_FALSE(ParseWave(bytes));
}

void Set32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  WaveBuilder::Patch32(bytes, at, v);
}

// The default image has 486 bytes: 44 of headers, 441 samples and a pad byte, with 478 in the RIFF
// size field. Cutting at 30 leaves 10 of the 16 format bytes. A data size of 0xFFFFFFFF would wrap
// a 32-bit end offset, 44 + 0xFFFFFFFF giving 43, and so pass a careless bounds check. The labels
// become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWave,
    ::testing::Values(
        BrokenCase{"empty", {}, [](auto& b) { b.clear(); }},
        BrokenCase{"headerOnly", {}, [](auto& b) { b.erase(b.begin() + 12, b.end()); }},
        BrokenCase{"truncatedInFormat", {}, [](auto& b) { b.erase(b.begin() + 30, b.end()); }},
        BrokenCase{"truncatedInData", {}, [](auto& b) { b.erase(b.end() - 10, b.end()); }},
        BrokenCase{"notRiff", {}, [](auto& b) { b[0] = 'X'; }},
        BrokenCase{"notWave", {}, [](auto& b) { b[8] = 'X'; }},
        BrokenCase{"riffSizeTooLarge", {}, [](auto& b) { Set32(b, kSizeField, 0xFFFFFFF0u); }},
        BrokenCase{"riffSizeTooSmall", {}, [](auto& b) { Set32(b, kSizeField, 2); }},
        BrokenCase{"formatSizeTooLarge", {}, [](auto& b) { Set32(b, kFormatChunk + 4, 5000); }},
        BrokenCase{"formatSizeTooSmall", {}, [](auto& b) { Set32(b, kFormatChunk + 4, 14); }},
        BrokenCase{"dataSizeTooLarge", {}, [](auto& b) { Set32(b, kDataChunk + 4, 100000); }},
        BrokenCase{"dataSizeHuge", {}, [](auto& b) { Set32(b, kDataChunk + 4, 0xFFFFFFFFu); }},
        BrokenCase{"noData", {}, [](auto& b) { b[kDataChunk] = 'x'; }},
        BrokenCase{"compressed", [](auto& w) { w.formatTag = 2; }, {}},
        BrokenCase{"threeChannels", [](auto& w) { w.channels = 3; }, {}},
        BrokenCase{"noChannels", [](auto& w) { w.channels = 0; }, {}},
        BrokenCase{"twentyFourBits", [](auto& w) { w.bitsPerSample = 24; }, {}},
        BrokenCase{"zeroRate", [](auto& w) { w.sampleRate = 0; }, {}},
        BrokenCase{"wrongBlockAlign", [](auto& w) { w.blockAlign = 3; }, {}},
        BrokenCase{"dataBeforeFormat",
                   [](auto& w) {
                     // A complete two-byte data chunk, even and so without padding. A valid format
                     // and data chunk still follow, which leaves the order as the only thing
                     // wrong.
                     w.extraChunkBeforeFormat = {'d', 'a', 't', 'a', 2, 0, 0, 0, 0x80, 0x80};
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Wave, DeclaredSizeComesFromTheHeader) {
  std::vector<std::uint8_t> bytes = WaveBuilder().Build();
  // The size field counts what follows its own eight bytes, so 478 in the header stands for 486 in
  // all; without the RIFF tag the answer is 0.
  EXPECT_EQ(DeclaredRiffSize(std::span<const std::uint8_t, 8>(bytes.data(), 8)), bytes.size());
  bytes[0] = 'X';
  EXPECT_EQ(DeclaredRiffSize(std::span<const std::uint8_t, 8>(bytes.data(), 8)), 0u);
}

}  // namespace
