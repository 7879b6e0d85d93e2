#pragma once
// The game's persistent values (saved game, high score, sound switch) in the device registry,
// under HKEY_LOCAL_MACHINE\Software\Orvelle Installer\Vornik. Read once when the game is built,
// written back when it ends, and written through while it runs whenever the player saves a game,
// sets a new high score or switches the sound, so a killed session or a crash loses nothing.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/os/errors.h"
#include "platform/os/types.h"
#include "rules/game_store.h"

// The integer slots; each is named after its registry value.
enum class SettingSlot : int {
  None = 0,             // "ikNone", unused
  SavedLevel = 1,       // "ikSG", masked
  SavedLives = 2,       // "ikS1", masked
  SavedScore = 3,       // "ikS2", masked
  HighScore = 4,        // "ikHS"
  SavedDifficulty = 5,  // "ikS3", 0 to 3
  SoundOff = 6,         // "ikM", 1 off, 0 on
};

class SettingsTable final : public GameStore {
 public:
  static constexpr int kIntSlotCount = 7;
  static constexpr std::size_t kMaxTextUnits = 1023;

  // The saved level, lives and score are stored XOR this, so the registry does not show them.
  static constexpr std::int32_t kSavedGameMask = 0x2F6B1D47;
  // Stored (still masked) values that mean "nothing saved".
  static constexpr std::int32_t kNoSavedLevel = 800;
  static constexpr std::int32_t kNoSavedScore = 1000000;

  static constexpr std::int32_t Masked(std::int32_t value) { return value ^ kSavedGameMask; }

  constexpr SettingsTable() = default;
  // Saves once more when loaded, so even a run that failed early leaves its values behind.
  ~SettingsTable() override;
  SettingsTable(const SettingsTable&) = delete;
  SettingsTable& operator=(const SettingsTable&) = delete;

  // A single value that cannot be read keeps its current value. When the key cannot be opened
  // at all the table stays unloaded and says so once on stderr: nothing is then ever written
  // from it, so values that could not be read are never replaced by defaults.
  void Load();
  // The status of closing the key (which writes the registry file), or of opening it when that
  // failed and nothing was written. An unloaded table writes nothing and gives the status of its
  // failed load (ERROR_NOT_READY when Load never ran).
  LONG Save();
  bool IsLoaded() const { return loaded_; }

  // Writes the table at once (a saved game, the sound switch). A failure is said once on stderr
  // and left to the save at exit, which tries again. Nothing happens while unloaded.
  void WriteThrough();
  // A new high score is in the table: written at once, or, when the last write is less than
  // kHighScoreWriteSpacingMs old, by the first WriteHighScoreIfDue after that. `now` is the
  // tick count of the game's clock.
  void HighScoreRose(DWORD now);
  void WriteHighScoreIfDue(DWORD now) override;
  // Writes a high score that is still waiting (at game over).
  void WritePendingHighScore() override;
  static constexpr DWORD kHighScoreWriteSpacingMs = 1000;

  // After the exit save (the game's destructor): false when the values are not on disk, also
  // when they could not be read at start. A failed write is said in one line naming the file
  // and the reason; a failed read was said by Load already.
  bool ReportExitSave();

  // The raw stored value; 0 (and no effect) for a slot outside the table.
  std::int32_t GetInt(SettingSlot slot) const;
  void SetInt(SettingSlot slot, std::int32_t value);
  int GetFlag(SettingSlot slot) const { return GetInt(slot) != 0 ? 1 : 0; }
  void SetFlag(SettingSlot slot, int on) { SetInt(slot, on != 0 ? 1 : 0); }

  // -1 when nothing is saved, else the unmasked level (which may be 0 or less: nothing usable).
  std::int32_t GetSavedLevel() const;
  std::int32_t GetSavedLives() const;
  std::int32_t GetSavedScore() const;

  // The rules' store: the high score and the saved game in their slots, the saved game masked.
  std::int32_t HighScore() const override { return GetInt(SettingSlot::HighScore); }
  void RaiseHighScore(std::int32_t score, DWORD now) override;
  void SaveGame(const SavedGame& game) override;
  SavedGame LoadSavedGame() const override;

  // "fkNone" and "skNone": kept and written, not used by the game, main thread only.
  std::int64_t GetInt64() const { return int64_.value.load(std::memory_order_relaxed); }
  void SetInt64(std::int64_t value) { int64_.value.store(value, std::memory_order_relaxed); }
  std::u16string GetText() const { return std::u16string(text_.data(), textLength_); }
  // Longer text is cut to kMaxTextUnits.
  void SetText(std::u16string_view text);

 private:
  // Both threads touch these without a lock; atomics keep each access whole.
  struct IntSlot {
    const char16_t* name;
    std::atomic<std::int32_t> value;
  };
  struct Int64Slot {
    const char16_t* name;
    std::atomic<std::int64_t> value;
  };

  IntSlot* Find(SettingSlot slot);
  const IntSlot* Find(SettingSlot slot) const;
  LONG SaveLocked();
  void WriteThroughAt(DWORD now);

  std::array<IntSlot, kIntSlotCount> ints_{{
      {u"ikNone", 0},
      {u"ikSG", kNoSavedLevel},
      {u"ikS1", 800},
      {u"ikS2", 100000},
      {u"ikHS", 0},
      {u"ikS3", 0},
      {u"ikM", 0},
  }};
  Int64Slot int64_{u"fkNone", 0};
  const char16_t* textName_ = u"skNone";
  std::array<char16_t, kMaxTextUnits + 1> text_{};
  std::size_t textLength_ = 0;
  bool loaded_ = false;

  // Write-through may come from both threads at once; one write at a time.
  std::mutex writeLock_;
  LONG loadStatus_ = ERROR_NOT_READY;
  LONG lastSaveStatus_ = ERROR_NOT_READY;  // under writeLock_
  // File and reason of the last failure, under writeLock_: a fixed buffer, since the table is
  // constant-initialised and not every standard library can build a string at compile time.
  std::array<char, 1024> failure_{};
  bool writeFailureSaid_ = false;          // under writeLock_
  std::atomic<bool> highScorePending_{false};
  std::atomic<bool> writtenOnce_{false};
  std::atomic<DWORD> lastWriteTick_{0};
};

// The one table of the process, built before the entry point and saved again at exit.
extern constinit SettingsTable settingsTable;
