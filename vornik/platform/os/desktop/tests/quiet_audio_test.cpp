#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/os/sound/sound.h"
#include "platform/os/tests/wave_builder.h"

namespace {

struct ChildRun {
  int status = -1;
  std::string err;
};

// Runs `body` in a child process whose stderr is collected: each attempt starts with SDL's
// audio untouched, and ALSA's messages (written by the library itself) can be read back.
ChildRun RunInChild(const std::function<int()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // No sound card at all: ALSA is the only driver tried and its card cannot exist.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "VornikNoSuchCard", 1);
    const int code = body();
    std::fflush(stderr);
    _exit(code);
  }
  close(pipeEnds[1]);
  ChildRun run;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    run.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

int OpenAudioAsSdlDoesByItself() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 3;
  SDL_AudioSpec desired{}, got{};
  desired.freq = 44100;
  desired.format = AUDIO_S16SYS;
  desired.channels = 2;
  desired.samples = 1024;
  return SDL_OpenAudioDevice(nullptr, 0, &desired, &got, 0) == 0 ? 0 : 4;
}

TEST(QuietAudio, NoSoundCardPrintsNothingAndPlaysSilently) {
  // Without the game's precaution this machine's ALSA speaks up; if it does not (no ALSA, or
  // an SDL without its driver) there is nothing to keep quiet here.
  const ChildRun plain = RunInChild(OpenAudioAsSdlDoesByItself);
  ASSERT_TRUE(WIFEXITED(plain.status));
  if (plain.err.find("ALSA") == std::string::npos) {
    GTEST_SKIP() << "ALSA prints nothing for a missing card here (exit "
                 << WEXITSTATUS(plain.status) << ")";
  }

  const std::vector<std::uint8_t> wave = WaveBuilder().Build();
  const ChildRun game = RunInChild([&wave] {
    if (PrepareSoundOutput()) return 1;
    // A sound asked for later is dropped, just as quietly.
    const auto* memory = reinterpret_cast<const char16_t*>(wave.data());
    return PlaySoundW(memory, nullptr, SND_MEMORY | SND_ASYNC) == FALSE ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0) << "1: an output opened, 2: a sound was played";
  EXPECT_EQ(game.err, "");
}

}  // namespace
