/*
 * Copies a small table of settings between memory and one registry key. Load fills the slots and
 * then sets loaded_, which gates the writing: while it is false, nothing goes to the registry.
 * During play, setters change slots in memory, and WriteThroughAt rewrites the whole table through
 * SaveLocked under writeLock_. A new high score takes the same path but may wait behind
 * highScorePending_ until the write spacing has passed. ReportExitSave then judges by the status
 * the latest save left.
 */
#include "shell/settings_table.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "platform/os/registry/registry.h"
#include "platform/os/threads/clock.h"

constinit SettingsTable settingsTable;

namespace {

constexpr const char16_t* kKeyName = u"Software\\Orvelle Installer\\Vornik";
constexpr DWORD kIntQueryBytes = 4096;
constexpr DWORD kInt64QueryBytes = 8192;
// 2048 bytes hold 1024 UTF-16 units: the 1023 of kMaxTextUnits plus the terminator SaveLocked
// writes.
constexpr DWORD kTextQueryBytes = 2048;

// Cuts the text to 1023 characters so the terminator fits. Callers hold writeLock_, which guards
// the buffer.
void KeepFailure(std::array<char, 1024>& kept, const std::string& text) {
  const std::size_t length = std::min(text.size(), kept.size() - 1);
  std::copy_n(text.begin(), length, kept.begin());
  kept[length] = '\0';
}

// Creates the key when it is missing, so a first run is no failure. The caller must close a
// non-null key.
HKEY OpenOrCreateKey(LONG& status) {
  HKEY key = nullptr;
  status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKeyName, 0, nullptr, 0, 0, nullptr, &key, nullptr);
  return status == ERROR_SUCCESS ? key : nullptr;
}

// The value's bytes, read with a buffer of `room` bytes; nullopt when missing or larger.
std::optional<std::span<const BYTE>> Query(HKEY key, const char16_t* name,
                                           std::vector<BYTE>& buffer, DWORD room) {
  // The returned span points into this buffer, so the next Query with the same buffer invalidates
  // it.
  buffer.assign(room, 0);
  DWORD size = room;
  if (RegQueryValueExW(key, name, nullptr, nullptr, buffer.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::span<const BYTE>(buffer.data(), size);
}

// The first N bytes as a little-endian number; a shorter value counts as zero-filled.
template <std::size_t N>
std::uint64_t LeadingBytes(std::span<const BYTE> bytes) {
  std::uint64_t value = 0;
  // Runs from the highest byte down: {0x2C, 0x01} gives 0x01, then 0x012C, which is 300. No bytes
  // at all give 0.
  for (std::size_t i = std::min(N, bytes.size()); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// "<file>: <reason>" for the last registry failure on this thread.
std::string FailureText(LONG status) {
  std::string text = RegistryFailureText();
  return !text.empty() ? text : "the device registry: error " + std::to_string(status);
}

template <std::size_t N>
std::array<BYTE, N> LittleEndian(std::uint64_t value) {
  std::array<BYTE, N> bytes{};
  // Shifting fixes the byte order whatever the machine's own: 300 becomes 2C 01 00 00, which
  // LeadingBytes<4> reads back as 300.
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  return bytes;
}

}  // namespace

SettingsTable::~SettingsTable() {
  if (loaded_) Save();
}

// The range check lets GetInt and SetInt take a slot cast from any number. None is index 0 and so
// a real slot.
SettingsTable::IntSlot* SettingsTable::Find(SettingSlot slot) {
  auto index = static_cast<int>(slot);
  return index >= 0 && index < kIntSlotCount ? &ints_[static_cast<std::size_t>(index)] : nullptr;
}

const SettingsTable::IntSlot* SettingsTable::Find(SettingSlot slot) const {
  return const_cast<SettingsTable*>(this)->Find(slot);
}

std::int32_t SettingsTable::GetInt(SettingSlot slot) const {
  const IntSlot* found = Find(slot);
  return found != nullptr ? found->value.load(std::memory_order_relaxed) : 0;
}

void SettingsTable::SetInt(SettingSlot slot, std::int32_t value) {
  if (IntSlot* found = Find(slot)) found->value.store(value, std::memory_order_relaxed);
}

// The sentinel is compared before unmasking, because it is stored unmasked. Level 5 is stored as
// 0x2F6B1D42 and comes back as 5.
std::int32_t SettingsTable::GetSavedLevel() const {
  std::int32_t stored = GetInt(SettingSlot::SavedLevel);
  return stored == kNoSavedLevel ? -1 : Masked(stored);
}

std::int32_t SettingsTable::GetSavedLives() const {
  std::int32_t stored = GetInt(SettingSlot::SavedLives);
  return stored == kNoSavedLevel ? 0 : Masked(stored);
}

std::int32_t SettingsTable::GetSavedScore() const {
  std::int32_t stored = GetInt(SettingSlot::SavedScore);
  return stored == kNoSavedScore ? 0 : Masked(stored);
}

// Does not compare with the old score, so the caller must pass a higher one. The slot is set
// first, so that a write made by HighScoreRose already contains it.
void SettingsTable::RaiseHighScore(std::int32_t score, DWORD now) {
  SetInt(SettingSlot::HighScore, score);
  HighScoreRose(now);
}

void SettingsTable::SaveGame(const SavedGame& game) {
  SetInt(SettingSlot::SavedLevel, Masked(game.level));
  SetInt(SettingSlot::SavedLives, Masked(game.lives));
  SetInt(SettingSlot::SavedScore, Masked(game.score));
  SetInt(SettingSlot::SavedDifficulty, game.difficulty);
  WriteThrough();
}

SavedGame SettingsTable::LoadSavedGame() const {
  return {GetSavedLevel(), GetSavedLives(), GetSavedScore(), GetInt(SettingSlot::SavedDifficulty)};
}

void SettingsTable::SetText(std::u16string_view text) {
  // The cut leaves the last unit of text_ free for the terminator, which SaveLocked writes out as
  // well.
  textLength_ = std::min(text.size(), kMaxTextUnits);
  std::copy_n(text.begin(), textLength_, text_.begin());
  text_[textLength_] = u'\0';
}

void SettingsTable::Load() {
  LONG status;
  HKEY key = OpenOrCreateKey(status);
  if (key == nullptr) {
    std::lock_guard guard(writeLock_);
    loaded_ = false;
    loadStatus_ = status;
    KeepFailure(failure_, FailureText(status));
    std::fprintf(stderr,
                 "The settings could not be read from %s; they are not written either, so what "
                 "is stored there is kept.\n",
                 failure_.data());
    return;
  }
  {
    std::vector<BYTE> buffer;
    for (IntSlot& slot : ints_) {
      if (auto bytes = Query(key, slot.name, buffer, kIntQueryBytes)) {
        slot.value.store(static_cast<std::int32_t>(LeadingBytes<4>(*bytes)),
                         std::memory_order_relaxed);
      }
    }
    if (auto bytes = Query(key, int64_.name, buffer, kInt64QueryBytes)) {
      SetInt64(static_cast<std::int64_t>(LeadingBytes<8>(*bytes)));
    }
    if (auto bytes = Query(key, textName_, buffer, kTextQueryBytes)) {
      std::u16string text;
      // Stops at the first zero unit or the end of the data, so a missing terminator does no harm;
      // an odd last byte is dropped.
      for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
        auto unit = static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
        if (unit == u'\0') break;
        text += unit;
      }
      SetText(text);
    }
    RegCloseKey(key);
  }
  loadStatus_ = ERROR_SUCCESS;
  // Set only after the slots are filled, since from here on a save replaces what the registry
  // holds.
  loaded_ = true;
}

LONG SettingsTable::Save() {
  std::lock_guard guard(writeLock_);
  lastSaveStatus_ = SaveLocked();
  return lastSaveStatus_;
}

// The caller must hold writeLock_. Locking here would block for good, as std::mutex is not
// recursive and both callers already own it.
LONG SettingsTable::SaveLocked() {
  if (!loaded_) return loadStatus_;
  LONG status;
  HKEY key = OpenOrCreateKey(status);
  if (key == nullptr) {
    KeepFailure(failure_, FailureText(status));
    return status;
  }
  for (const IntSlot& slot : ints_) {
    auto bytes =
        LittleEndian<4>(static_cast<std::uint32_t>(slot.value.load(std::memory_order_relaxed)));
    RegSetValueExW(key, slot.name, 0, REG_DWORD, bytes.data(), bytes.size());
  }
  // The 8-byte slot keeps the REG_DWORD type with all eight bytes, not REG_QWORD: Load takes a
  // value's leading bytes whatever its type says.
  auto wide = LittleEndian<8>(static_cast<std::uint64_t>(GetInt64()));
  RegSetValueExW(key, int64_.name, 0, REG_DWORD, wide.data(), wide.size());
  std::vector<BYTE> text;
  // The <= includes the terminator: "AB" becomes the six bytes 41 00 42 00 00 00.
  for (std::size_t i = 0; i <= textLength_; ++i) {
    text.push_back(static_cast<BYTE>(text_[i] & 0xFF));
    text.push_back(static_cast<BYTE>(text_[i] >> 8));
  }
  RegSetValueExW(key, textName_, 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
  status = RegCloseKey(key);
  if (status != ERROR_SUCCESS) KeepFailure(failure_, FailureText(status));
  return status;
}

void SettingsTable::WriteThrough() {
  WriteThroughAt(GetTickCount());
}

void SettingsTable::WriteThroughAt(DWORD now) {
  if (!loaded_) return;
  std::lock_guard guard(writeLock_);
  // Whatever waited is in this write too.
  highScorePending_.store(false, std::memory_order_relaxed);
  // Noted before the outcome is known, so a failed attempt also starts a new spacing period.
  lastWriteTick_.store(now, std::memory_order_relaxed);
  writtenOnce_.store(true, std::memory_order_relaxed);
  lastSaveStatus_ = SaveLocked();
  if (lastSaveStatus_ != ERROR_SUCCESS && !writeFailureSaid_) {
    writeFailureSaid_ = true;
    std::fprintf(stderr,
                 "The settings could not be written to %s; they are tried again when the game "
                 "ends.\n",
                 failure_.data());
  }
}

void SettingsTable::HighScoreRose(DWORD now) {
  highScorePending_.store(true, std::memory_order_relaxed);
  WriteHighScoreIfDue(now);
}

void SettingsTable::WriteHighScoreIfDue(DWORD now) {
  if (!highScorePending_.load(std::memory_order_relaxed)) return;
  // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFF00 to 0x00000100 it gives
  // 0x200, or 512 ms, which is still too soon.
  DWORD since = now - lastWriteTick_.load(std::memory_order_relaxed);
  // Without writtenOnce_, the initial tick of 0 would pass for a recent write while the clock is
  // below 1000.
  if (writtenOnce_.load(std::memory_order_relaxed) && since < kHighScoreWriteSpacingMs) return;
  WriteThroughAt(now);
}

// Ignores the spacing, but writes nothing when no score is waiting.
void SettingsTable::WritePendingHighScore() {
  if (highScorePending_.load(std::memory_order_relaxed)) WriteThrough();
}

bool SettingsTable::ReportExitSave() {
  std::lock_guard guard(writeLock_);
  // The status starts as ERROR_NOT_READY, so a table that was never saved also gives false.
  if (lastSaveStatus_ == ERROR_SUCCESS) return true;
  // A table that could not be read said so, naming the file, when it started.
  if (loaded_) std::fprintf(stderr, "The settings could not be written to %s.\n", failure_.data());
  return false;
}
