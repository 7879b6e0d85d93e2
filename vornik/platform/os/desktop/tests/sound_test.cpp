/*
 * Exercises sound playback through PlaySoundW, mostly with waves built in memory, and judges it by
 * return values and by the number of bytes still queued. The fixture selects SDL's dummy driver
 * for its tests. The test that measures the queue prepares the output first and then holds it, so
 * that the counts stand still. The last test needs a process in which audio was never opened, so
 * it runs its body in a child.
 */
#include "platform/os/sound/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/os/files/resources.h"
#include "platform/os/tests/device_dir_fixture.h"
#include "platform/os/tests/wave_builder.h"

namespace {

// PlaySoundW takes its sound as a wide string pointer, and SND_MEMORY says that it really points
// at wave bytes. The pointer borrows from the vector, which must outlive its use.
const char16_t* Memory(const std::vector<std::uint8_t>& bytes) {
  return reinterpret_cast<const char16_t*>(bytes.data());
}

class SoundTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT ends a test early, so a hold does not carry over into the next
  // test.
  void TearDown() override { HoldSoundOutput(false); }
  // Tests never reach a real sound card.
  ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SoundTest, ANewSoundReplacesTheOnePlayingAndStopEmptiesTheOutput) {
  WaveBuilder shortBuilder;
  // The lengths follow from 11025 samples a second: 2205 / 11025 is 0.2 s and 33075 / 11025 is 3
  // s.
  shortBuilder.samples.assign(2205, 0x90);  // 0.2 s
  WaveBuilder longBuilder;
  longBuilder.samples.assign(33075, 0x70);  // 3 s
  std::vector<std::uint8_t> shortWave = shortBuilder.Build();
  std::vector<std::uint8_t> longWave = longBuilder.Build();
  ASSERT_TRUE(PrepareSoundOutput());
  // The output's own thread would drain the queue while it is measured.
  HoldSoundOutput(true);
  constexpr DWORD kAsync = SND_MEMORY | SND_ASYNC | SND_NODEFAULT;

  ASSERT_EQ(PlaySoundW(Memory(shortWave), nullptr, kAsync), TRUE);
  unsigned shortBytes = QueuedSoundBytes();  // what the short sound alone takes
  ASSERT_GT(shortBytes, 0u);
  ASSERT_EQ(PlaySoundW(nullptr, nullptr, 0), TRUE);
  EXPECT_EQ(QueuedSoundBytes(), 0u);

  ASSERT_EQ(PlaySoundW(Memory(longWave), nullptr, kAsync), TRUE);
  // The long sound has 15 times the samples of the short one, so a factor of 4 tells them apart
  // with room to spare.
  EXPECT_GT(QueuedSoundBytes(), 4 * shortBytes);
  // SND_NOSTOP leaves the playing sound alone.
  EXPECT_EQ(PlaySoundW(Memory(shortWave), nullptr, kAsync | SND_NOSTOP), FALSE);
  EXPECT_GT(QueuedSoundBytes(), 4 * shortBytes);
  // Any other new sound takes its place rather than waiting behind it.
  ASSERT_EQ(PlaySoundW(Memory(shortWave), nullptr, kAsync), TRUE);
  // Exact equality shows the replacement: a short sound queued behind the long one would leave
  // more bytes.
  EXPECT_EQ(QueuedSoundBytes(), shortBytes);

  ASSERT_EQ(PlaySoundW(Memory(longWave), nullptr, kAsync), TRUE);
  // The purge flag wins over the wave passed with it, which is not queued.
  EXPECT_EQ(PlaySoundW(Memory(longWave), nullptr, SND_PURGE), TRUE);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, WaitsForAShortSynchronousSound) {
  WaveBuilder builder;
  builder.samples.assign(110, 0x90);  // 10 ms
  std::vector<std::uint8_t> wave = builder.Build();
  EXPECT_EQ(PlaySoundW(Memory(wave), nullptr, SND_MEMORY | SND_SYNC), TRUE);
}

TEST_F(SoundTest, RefusesWhatItCannotPlay) {
  std::vector<std::uint8_t> broken = WaveBuilder().Build();
  broken[20] = 7;  // not PCM
  HINSTANCE program = GetModuleHandleW(nullptr);
  EXPECT_EQ(PlaySoundW(Memory(broken), nullptr, SND_MEMORY | SND_ASYNC), FALSE);
  EXPECT_EQ(PlaySoundW(MAKEINTRESOURCEW(60000), program, SND_RESOURCE | SND_ASYNC), FALSE);
  EXPECT_EQ(PlaySoundW(u"Named", program, SND_RESOURCE | SND_ASYNC), FALSE);
  EXPECT_EQ(PlaySoundW(u"/tmp/x.wav", nullptr, SND_FILENAME | SND_ASYNC), FALSE);
}

TEST_F(SoundTest, PlaysTheGamesResourcesWhenTheyAreBuiltIn) {
  HINSTANCE program = GetModuleHandleW(nullptr);
  for (DWORD id : {154u, 155u, 159u}) {
    if (FindResourceBytes(program, id, u"WAVE").empty()) continue;  // not in the manifest yet
    EXPECT_EQ(PlaySoundW(MAKEINTRESOURCEW(id), program, 0x40005), TRUE) << id;
  }
  PlaySoundW(nullptr, nullptr, 0);
}

TEST_F(SoundTest, ManyThreadsPlayingAtOnceIsHarmless) {
  std::vector<std::uint8_t> wave = WaveBuilder().Build();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wave, t] {
      for (int i = 0; i < 20; ++i) {
        // Thread t passes null in the rounds where i % 5 equals t, so 4 of its 20 calls are stops
        // mixed in among the other threads' sounds.
        EXPECT_EQ(PlaySoundW(i % 5 == t ? nullptr : Memory(wave), nullptr, SND_MEMORY | SND_ASYNC),
                  TRUE);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  PlaySoundW(nullptr, nullptr, 0);
}

// Playing is refused twice, so a first failure must not make the next attempt succeed, while a
// stop succeeds without any output. The child reports the combined result as its exit code.
TEST(SoundWithoutOutput, FailsQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, audio never opened
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        std::vector<std::uint8_t> wave = WaveBuilder().Build();
        bool refused = PlaySoundW(Memory(wave), nullptr, SND_MEMORY | SND_ASYNC) == FALSE &&
                       PlaySoundW(Memory(wave), nullptr, SND_MEMORY | SND_ASYNC) == FALSE &&
                       PlaySoundW(nullptr, nullptr, 0) == TRUE && !PrepareSoundOutput();
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
