#pragma once
// `vornik --record FILE` and `vornik --watch FILE`: what the entry point runs for each. Both
// return the program's exit status.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Game;

// The exit status of a recorded session that recorded nothing although the game did not fail:
// the game was running already, or it ended before its first frame.
constexpr int kNothingRecordedStatus = 3;

// The game as always, written down to `path` for vornik-replay and --watch. `seed` is the one
// the random source was given at start. A file that cannot be written is refused (status 2)
// before the game is built; a session without a frame leaves the file as it was.
// With `menuKeys` the panels take keys, and the recording says so. `inPlay`, when given, is told
// of the game once it is built and of null before it goes (the page shows its state meanwhile).
int PlayRecorded(const std::string& path, std::uint64_t seed, const std::string& levelsPath,
                 const std::vector<std::uint8_t>& levels, bool menuKeys,
                 const std::function<void(const Game*)>& inPlay = {});

// Shows the recording in `path`; nothing is written to the device folder. A file the runner
// would refuse is refused (status 2) before the window opens. Does not return: the process
// ends here so that nothing saves the settings at exit. A recording made with menu keys is
// played with them.
[[noreturn]] void WatchRecording(const std::string& path, const std::string& levelsPath,
                                 const std::vector<std::uint8_t>& levels);
