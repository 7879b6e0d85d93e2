/*
 * Carries out parsed script commands on a Game by moving a virtual clock and calling the game's
 * frame and input handlers directly. Run dispatches each command; frames, advance and autoplay go
 * through RunFrame, which steps frame_ and derives the time from it, while a tick sets the time
 * and derives frame_ from that. Sounds and themes the game reports gather in events_ until a state
 * command prints them. The game and the clock must outlive the session.
 */
#include "replay/replay_session.h"

#include "game/bot_player.h"
#include "game/vornik_config.h"
#include "platform/os/files/png_image.h"
#include "screens/panel_kind.h"
#include "shell/settings_table.h"

namespace {

// Frame k runs at floor(k * 1000 / 30) virtual ms.
std::uint64_t FrameTime(std::uint64_t frame) {
  // Multiplying before dividing keeps rounding from adding up: frames 1, 2 and 3 run at 33, 66 and
  // 100 ms.
  return frame * 1000 / 30;
}

// An autoplay that completes no level in ten minutes of play is stuck (a level it cannot solve).
constexpr std::uint64_t kAutoplayStallMs = 600'000;

}  // namespace

ReplaySession::ReplaySession(Game& game, VirtualClock& clock, std::FILE* out)
    : game_(game), clock_(clock), out_(out) {
  backBuffer_.CreateSurface(GDSURFACE_SYSTEMMEMORY, kDisplayWidth, kDisplayHeight);
  CGapiInput input;
  input.GetKeyList(&keys_);
  // From here the game reports to this object; the destructor takes the listener away again, so
  // the game is not left with a dangling pointer.
  game_.SetEventListener(this);
}

ReplaySession::~ReplaySession() {
  game_.SetEventListener(nullptr);
}

bool ReplaySession::Finished() const {
  return quit_ || game_.QuitRequested();
}

void ReplaySession::RunFrame() {
  clock_.Set(FrameTime(++frame_));
  game_.OnFrame(backBuffer_, 0);
}

// Equal times are allowed. Tick 50 sets frame_ to 50 * 30 / 1000 = 1, so a following `frames 1`
// runs frame 2 at 66 ms.
bool ReplaySession::Tick(std::uint64_t time, std::string& error) {
  if (time < clock_.Now()) {
    error = "tick " + std::to_string(time) + " goes back (the time is " +
            std::to_string(clock_.Now()) + ")";
    return false;
  }
  clock_.Set(time);
  // Later `frames` and `advance` go on from the frame at or before this time, never back.
  frame_ = time * 30 / 1000;
  game_.OnFrame(backBuffer_, 0);
  return true;
}

// The game reads these when it is built; a recording states them before its first frame.
void ApplyStoredSetting(Game& game, SettingSlot slot, std::int32_t value) {
  // The table alone is enough for the other slots; the high score and the sound switch must also
  // be brought up to date in the game already built.
  settingsTable.SetInt(slot, value);
  if (slot == SettingSlot::HighScore) game.Rules().LoadHighScore();
  if (slot == SettingSlot::SoundOff) game.SetSoundOff(value != 0);
}

std::string ReplaySession::CurrentState() const {
  return StateJson(game_.Snapshot(), clock_.Now(), events_);
}

// Stops early, without an error, once the game asks to quit.
void ReplaySession::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count && !game_.QuitRequested(); ++i) RunFrame();
}

void ReplaySession::Advance(std::uint64_t ms) {
  // From 0, advancing 50 runs the frame at 33 and leaves the clock at 50; 50 more runs those at 66
  // and 100. Splitting an advance therefore loses no frame.
  const std::uint64_t end = clock_.Now() + ms;
  while (FrameTime(frame_ + 1) <= end && !game_.QuitRequested()) RunFrame();
  clock_.Set(end);
}

void ReplaySession::Key(HardwareKey key, bool press, bool release) {
  // The order must match HardwareKey, whose number is the index.
  const DWORD codes[] = {keys_.vkUp, keys_.vkDown, keys_.vkLeft, keys_.vkRight,
                         keys_.vkA,  keys_.vkB,    keys_.vkC,    keys_.vkStart};
  const DWORD code = codes[static_cast<int>(key)];
  if (press) game_.OnKeyDown(code, keys_);
  if (release) game_.OnKeyUp(code, keys_);
}

// Asks the bot for one move before each frame until enough levels are completed, the game quits or
// progress stalls. The summary line is printed in all three cases.
void ReplaySession::Autoplay(std::uint64_t levels) {
  static constexpr HardwareKey kSteeringKeys[4] = {HardwareKey::Up, HardwareKey::Right,
                                                   HardwareKey::Down, HardwareKey::Left};
  const std::uint64_t start = clock_.Now();
  std::uint64_t completed = 0, games = 0, lastProgress = start;
  // Keeps the last running game's difficulty for the bot to use while no game runs.
  std::int32_t difficulty = 1;
  bool wasRunning = false;
  BotPlayer bot;
  while (completed < levels && !game_.QuitRequested()) {
    const GameSnapshot snapshot = game_.Snapshot();
    if (snapshot.gameRunning) {
      difficulty = snapshot.difficulty;
      if (!wasRunning) ++games;  // the game in progress, a new one, or one loaded
    }
    wasRunning = snapshot.gameRunning;
    const BotMove move = bot.Next(snapshot, difficulty);
    if (move.kind == BotMove::Kind::Steer) {
      // The bot's direction indexes kSteeringKeys, which goes clockwise from Up, unlike the order
      // of HardwareKey.
      Key(kSteeringKeys[move.direction], true, true);
    } else if (move.kind == BotMove::Kind::Tap) {
      game_.OnStylusDown(move.x, move.y);
      game_.OnStylusUp(move.x, move.y);
      // A level counts when the bot taps OK on its completion panel, not when the panel appears.
      if (move.panelKind == static_cast<DWORD>(PanelKind::LevelComplete) &&
          move.buttonId == kOkButton) {
        ++completed;
        lastProgress = clock_.Now();
        if (completed == levels) break;
      }
    }
    // Measured in virtual time, so a slow machine does not stop the bot sooner.
    if (clock_.Now() - lastProgress > kAutoplayStallMs) {
      std::fprintf(stderr, "autoplay: no level completed in ten minutes of play; stopped\n");
      break;
    }
    RunFrame();
  }
  Print(AutoplayJson(completed, games, clock_.Now() - start));
}

void ReplaySession::Print(const std::string& line) {
  std::fputs(line.c_str(), out_);
  std::fputc('\n', out_);
}

bool ReplaySession::Run(const Command& command, std::string& error) {
  switch (command.kind) {
    case CommandKind::Nothing:
      break;
    case CommandKind::Seed:
      UseRandomSeed(command.count);
      break;
    case CommandKind::Frames:
      RunFrames(command.count);
      break;
    case CommandKind::Advance:
      Advance(command.count);
      break;
    case CommandKind::Key:
    case CommandKind::KeyDown:
    case CommandKind::KeyUp:
      // Key gives both press and release, KeyDown only the press, KeyUp only the release.
      Key(command.key, command.kind != CommandKind::KeyUp, command.kind != CommandKind::KeyDown);
      break;
    case CommandKind::Tap:
      game_.OnStylusDown(command.x, command.y);
      if (!game_.QuitRequested()) game_.OnStylusUp(command.x, command.y);
      break;
    case CommandKind::StylusDown:
      game_.OnStylusDown(command.x, command.y);
      break;
    case CommandKind::StylusMove:
      game_.OnStylusMove(command.x, command.y);
      break;
    case CommandKind::StylusUp:
      game_.OnStylusUp(command.x, command.y);
      break;
    case CommandKind::State:
      Print(StateJson(game_.Snapshot(), clock_.Now(), events_));
      // The next state line then lists only what was played and written after this one.
      events_ = {};
      break;
    case CommandKind::Shot:
      if (!WritePng(command.file, backBuffer_.Pixels(), kDisplayWidth, kDisplayHeight,
                    backBuffer_.Pitch())) {
        error = "cannot write " + command.file;
        return false;
      }
      break;
    case CommandKind::Autoplay:
      Autoplay(command.count);
      break;
    case CommandKind::Quit:
      // Ends the session only; the game itself is not asked to quit, and Finished looks at both.
      quit_ = true;
      break;
    case CommandKind::Tick:
      // A tick after the game has asked to quit is skipped and counts as success.
      if (!game_.QuitRequested() && !Tick(command.count, error)) return false;
      break;
    case CommandKind::Video:
      if (FAILED(game_.OnCreateVideo(display_, VornikShellConfig().instance))) {
        error = "the game could not make its pictures again";
        return false;
      }
      break;
    case CommandKind::Setting:
      ApplyStoredSetting(game_, command.slot, command.value);
      break;
  }
  // A driver at the other end of a pipe gets the answer before it has to send its next command.
  std::fflush(out_);
  return true;
}
