/*
 * Runs a recorded or a watched session around one game and turns its outcome into an exit status.
 * Recording opens the writer, installs the held clock, runs the game and, once that is destroyed,
 * finishes or discards the file. Watching checks the recording, makes a private folder, hands the
 * commands to the game, then removes the folder and ends the process. In both, the clock goes in
 * before the game is built and comes out after it is gone.
 */
#include "record/sessions.h"

#include <cstdio>
#include <cstdlib>

#include "game/vornik_config.h"
#include "record/held_clock.h"
#include "record/recording_file.h"
#include "record/recording_game.h"
#include "record/watching_game.h"
#include "replay/private_folder.h"
#include "replay/script.h"

namespace {

// The low byte of a failed HRESULT, as the game's own exit does it.
int ExitStatus(HRESULT status) {
  return static_cast<int>(static_cast<std::uint32_t>(status) & 0xFF);
}

// std::_Exit runs no destructors or exit handlers and need not flush stdio, so messages still
// buffered are pushed out by hand first.
[[noreturn]] void EndProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace

int PlayRecorded(const std::string& path, std::uint64_t seed, const std::string& levelsPath,
                 const std::vector<std::uint8_t>& levels, bool menuKeys,
                 const std::function<void(const Game*)>& inPlay) {
  RecordingWriter writer;
  std::string error;
  if (!writer.Open(path, error)) {
    std::fprintf(stderr, "vornik: cannot record: %s\n", error.c_str());
    return 2;
  }
  // The game holds references to this clock and to the writer, so both are declared outside its
  // block and outlive it.
  HeldClock clock;
  UseClock(&clock);
  int status = 0;
  std::string finalState;
  bool recorded = false, handedOver = false;
  {
    RecordingGame game(VornikShellConfig(), clock, writer);
    game.UseMenuKeys(menuKeys);
    std::string problem;
    if (!levels.empty() && !game.UseLevelSet(levels, &problem)) {
      std::fprintf(stderr, "vornik: %s: %s\n", levelsPath.c_str(), problem.c_str());
      status = 2;
    } else {
      // Follows UseMenuKeys, since the header takes its menu-keys line from the game's own
      // setting.
      game.WriteStart(seed);
      if (!levelsPath.empty()) writer.Line("# played on the level set " + levelsPath);
      if (inPlay) inPlay(&game);
      status = ExitStatus(game.Run());
      if (inPlay) inPlay(nullptr);
      finalState = game.FinalState();
      recorded = game.Frames() > 0;
      handedOver = game.HandedToRunningGame();
    }
  }
  UseClock(nullptr);
  // Without a single frame there is no session: the file named keeps what it held.
  if (!recorded) {
    // A refused level set also lands here, because `recorded` stays false when the game never
    // runs.
    writer.Discard();
    if (handedOver) {
      std::fprintf(stderr,
                   "vornik: the game is running already (its window is brought to the front); "
                   "nothing was recorded, %s is as it was\n",
                   path.c_str());
      return kNothingRecordedStatus;
    }
    if (status != 2)
      std::fprintf(stderr, "vornik: nothing was recorded, %s is as it was\n", path.c_str());
    // A failed run keeps its own status: 0x80004005 gives 5, while a run that returned S_OK gives
    // 3.
    return status != 0 ? status : kNothingRecordedStatus;
  }
  if (!writer.Finish(std::string(kFinalStatePrefix) + finalState, error)) {
    std::fprintf(stderr, "vornik: the recording is incomplete: %s\n", error.c_str());
    // A failure of the game itself outranks the incomplete file; only a status of 0 becomes 1.
    if (status == 0) status = 1;
  }
  return status;
}

void WatchRecording(const std::string& path, const std::string& levelsPath,
                    const std::vector<std::uint8_t>& levels) {
  RecordedPlay recording;
  std::string error;
  bool menuKeys = false;
  if (!ReadRecording(path, recording, error, &menuKeys)) {
    std::fprintf(stderr, "vornik: %s: %s\n", path.c_str(), error.c_str());
    EndProcess(2);
  }
  // The watched game keeps its settings and rewards in a folder of its own, removed afterwards:
  // the recording holds the values it needs, and the device folder stays as it was.
  const std::string folder = MakePrivateDeviceFolder("vornik-watch", error);
  if (folder.empty()) {
    std::fprintf(stderr, "vornik: cannot make a folder to watch in: %s\n", error.c_str());
    EndProcess(1);
  }
  HeldClock clock;
  UseClock(&clock);
  UseRandomSeed(1);  // the runner's, for a script without a seed
  int status = 0;
  {
    WatchingGame game(VornikShellConfig(), clock, std::move(recording));
    game.UseMenuKeys(menuKeys);
    std::string problem;
    if (!levels.empty() && !game.UseLevelSet(levels, &problem)) {
      std::fprintf(stderr, "vornik: %s: %s\n", levelsPath.c_str(), problem.c_str());
      status = 2;
    } else {
      status = ExitStatus(game.Run());
    }
  }
  UseClock(nullptr);
  // Removed by hand after the game's block has closed, as EndProcess would run no cleanup left to
  // a destructor.
  RemovePrivateDeviceFolder(folder);
  EndProcess(status);
}
