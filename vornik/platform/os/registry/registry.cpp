#include "platform/os/registry/registry.h"

#include <limits.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/os/files/device_folder.h"
#include "platform/os/registry/registry_file.h"
#include "platform/os/registry/registry_unicode.h"

struct RegistryKey {
  std::u16string path;  // normalised, with its root
};

namespace {

// Never destroyed either: the settings are saved once more by a static destructor at exit, which
// may run after this file's statics are gone.
RegistryKey& localMachine = *new RegistryKey{u"HKEY_LOCAL_MACHINE"};

constexpr std::size_t kMaxNameUnits = 16383;
constexpr std::size_t kMaxPathUnits = 1024;

// The process-wide store. Never destroyed, so that settings saved by static destructors still
// find it.
struct Store {
  std::mutex lock;
  RegistryContents contents;
  std::filesystem::path file;
  std::unordered_set<RegistryKey*> open;
  // Keys and, per key, values by folded name: indexes into contents and its value lists. Only
  // keys with values have a value index: a file of many empty keys costs no map for each.
  std::unordered_map<std::u16string, std::size_t> keyIndex;
  std::unordered_map<std::size_t, std::unordered_map<std::u16string, std::size_t>> valueIndex;
  bool changed = false;
  std::string damage;  // why the file was not read completely; it is set aside before a write
  // The keys this process created or wrote to since the file was read, by folded path, and the
  // values it wrote, by OwnValueName: all that a file too full for them must keep.
  std::unordered_set<std::u16string> ownKeys, ownValues;
  bool ownOnly = false;  // the file set aside next was too full: the new one keeps only those
};

// Why this thread's last open or write failed: the file and the reason. A plain buffer, since
// the settings are saved once more after exit has destroyed the main thread's thread_local
// objects; a string here would be used after its destructor ran.
thread_local std::array<char, PATH_MAX + 512> lastFailure{};

void NoteFailure(const std::filesystem::path& file, const std::string& reason) {
  const std::string text =
      (file.empty() ? std::string("the device registry") : file.string()) + ": " + reason;
  const std::size_t length = std::min(text.size(), lastFailure.size() - 1);
  std::copy_n(text.begin(), length, lastFailure.begin());
  lastFailure[length] = '\0';
}

Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

bool IsRoot(HKEY key) {
  return key == HKEY_LOCAL_MACHINE;
}

// A value's name within the whole store: its key's folded path, a NUL (which no name holds) and
// its own folded name.
std::u16string OwnValueName(std::u16string_view keyPath, std::u16string_view name) {
  std::u16string owned = FoldedRegistryName(keyPath);
  owned += u'\0';
  owned += FoldedRegistryName(name);
  return owned;
}

void UseContents(Store& store, RegistryContents contents) {
  store.contents = std::move(contents);
  store.keyIndex.clear();
  store.valueIndex.clear();
  store.keyIndex.reserve(store.contents.size());
  for (std::size_t k = 0; k < store.contents.size(); ++k) {
    store.keyIndex.emplace(FoldedRegistryName(store.contents[k].path), k);
    if (store.contents[k].values.empty()) continue;
    auto& values = store.valueIndex[k];
    for (std::size_t v = 0; v < store.contents[k].values.size(); ++v) {
      values.emplace(FoldedRegistryName(store.contents[k].values[v].name), v);
    }
  }
}

// While no key is open the file is the truth; read it afresh, so that the device folder in
// force now is the one used.
void LoadIfIdle(Store& store) {
  if (!store.open.empty()) return;
  // What the last reading held goes first, so that a large file is never held twice.
  UseContents(store, {});
  std::filesystem::path folder = DeviceFolder();
  store.file = folder.empty() ? std::filesystem::path() : RegistryFilePath(folder);
  RegistryFileReading reading =
      store.file.empty() ? RegistryFileReading() : ReadRegistryFile(store.file);
  UseContents(store, std::move(reading.contents));
  store.damage = std::move(reading.damage);
  store.changed = false;
  store.ownKeys.clear();
  store.ownValues.clear();
  store.ownOnly = false;
}

// The keys this process created or wrote to, with only the values it wrote.
RegistryContents OwnContents(const Store& store) {
  RegistryContents own;
  for (const RegistryKeyEntry& key : store.contents) {
    if (!store.ownKeys.contains(FoldedRegistryName(key.path))) continue;
    RegistryKeyEntry& kept = own.emplace_back(RegistryKeyEntry{key.path, {}});
    for (const RegistryValue& value : key.values)
      if (store.ownValues.contains(OwnValueName(key.path, value.name)))
        kept.values.push_back(value);
  }
  return own;
}

RegistryKeyEntry& AddKey(Store& store, std::u16string path) {
  store.ownKeys.insert(FoldedRegistryName(path));
  store.keyIndex.emplace(FoldedRegistryName(path), store.contents.size());
  store.changed = true;
  return store.contents.emplace_back(RegistryKeyEntry{std::move(path), {}});
}

// A file that was not read completely is never written over: it is kept under another name.
bool SetAsideIfDamaged(Store& store) {
  if (store.damage.empty()) return true;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(store.file, error))) {
    store.damage.clear();  // gone meanwhile: nothing left to lose
    store.ownOnly = false;
    return true;
  }
  std::filesystem::path aside = SetDamagedFileAside(store.file);
  if (aside.empty()) return false;
  std::fprintf(stderr, "The device registry %s %s; it has been kept as %s and a new one %s.\n",
               store.file.c_str(), store.damage.c_str(), aside.filename().c_str(),
               store.ownOnly ? "holds the values written now" : "is written");
  store.damage.clear();
  store.ownOnly = false;
  return true;
}

// The full path of `subKey` below `root`, or nullopt for a bad handle or name.
std::optional<std::u16string> FullPath(const Store& store, HKEY root, const char16_t* subKey) {
  if (!IsRoot(root) && !store.open.contains(root)) return std::nullopt;
  std::u16string path = root->path;
  std::u16string_view rest = subKey != nullptr ? std::u16string_view(subKey) : u"";
  while (!rest.empty()) {
    std::size_t end = std::min(rest.find(u'\\'), rest.size());
    std::u16string_view part = rest.substr(0, end);
    if (!part.empty()) {
      if (!IsSingleLineText(part)) return std::nullopt;
      path += u'\\';
      path += part;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (path.size() > kMaxPathUnits) return std::nullopt;
  return path;
}

RegistryKeyEntry* FindKey(Store& store, std::u16string_view path) {
  auto found = store.keyIndex.find(FoldedRegistryName(path));
  return found != store.keyIndex.end() ? &store.contents[found->second] : nullptr;
}

std::unordered_map<std::u16string, std::size_t>& ValueIndex(Store& store,
                                                            const RegistryKeyEntry& key) {
  return store.valueIndex[static_cast<std::size_t>(&key - store.contents.data())];
}

// A key exists when it is stored or something below it is.
bool KeyExists(Store& store, std::u16string_view path) {
  if (FindKey(store, path) != nullptr) return true;
  for (const RegistryKeyEntry& entry : store.contents) {
    std::u16string_view stored = entry.path;
    if (stored.size() >= path.size() && SameRegistryName(stored.substr(0, path.size()), path) &&
        (stored.size() == path.size() || stored[path.size()] == u'\\')) {
      return true;
    }
  }
  return false;
}

RegistryValue* FindValue(Store& store, RegistryKeyEntry* key, std::u16string_view name) {
  if (key == nullptr) return nullptr;
  auto& index = ValueIndex(store, *key);
  auto found = index.find(FoldedRegistryName(name));
  return found != index.end() ? &key->values[found->second] : nullptr;
}

bool IsOpenKey(const Store& store, HKEY key) {
  return store.open.contains(key);
}

HKEY OpenHandle(Store& store, std::u16string path) {
  auto* key = new RegistryKey{std::move(path)};
  store.open.insert(key);
  return key;
}

// Reads the file if no key is open and gives the full path of `subKey` below `root`.
LONG ResolveKey(Store& store, HKEY root, const char16_t* subKey,
                std::optional<std::u16string>& path) {
  LoadIfIdle(store);
  path = FullPath(store, root, subKey);
  if (path) return ERROR_SUCCESS;
  return IsRoot(root) || IsOpenKey(store, root) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE;
}

}  // namespace

const HKEY HKEY_LOCAL_MACHINE = &localMachine;

LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD /*reserved*/, char16_t* /*cls*/,
                     DWORD /*options*/, DWORD /*access*/, void* /*security*/, HKEY* result,
                     DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  std::optional<std::u16string> path;
  if (LONG status = ResolveKey(store, root, subKey, path); status != ERROR_SUCCESS) return status;
  if (store.file.empty()) {
    NoteFailure({}, "no device folder is known (neither VORNIK_DEVICE_DIR, XDG_DATA_HOME nor "
                    "HOME is set)");
    return ERROR_PATH_NOT_FOUND;
  }
  if (std::error_code error = MakePrivateFolders(store.file.parent_path())) {
    NoteFailure(store.file, "its folder cannot be made: " + error.message());
    return ERROR_ACCESS_DENIED;
  }

  bool existed = KeyExists(store, *path);
  if (!FindKey(store, *path)) AddKey(store, *path);
  if (disposition != nullptr)
    *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = OpenHandle(store, std::move(*path));
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY root, const char16_t* subKey, DWORD /*options*/, DWORD /*access*/,
                   HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  std::optional<std::u16string> path;
  if (LONG status = ResolveKey(store, root, subKey, path); status != ERROR_SUCCESS) return status;
  if (!KeyExists(store, *path)) return ERROR_FILE_NOT_FOUND;
  *result = OpenHandle(store, std::move(*path));
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                      DWORD* size) {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  if (!IsOpenKey(store, key)) return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  const RegistryValue* value =
      FindValue(store, FindKey(store, key->path), name != nullptr ? name : u"");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  if (size == nullptr) return ERROR_SUCCESS;
  auto need = static_cast<DWORD>(value->data.size());
  DWORD room = *size;
  *size = need;
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < need) return ERROR_MORE_DATA;
  std::copy(value->data.begin(), value->data.end(), data);
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD /*reserved*/, DWORD type,
                    const BYTE* data, DWORD size) {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  if (!IsOpenKey(store, key)) return ERROR_INVALID_HANDLE;
  std::u16string_view valueName = name != nullptr ? name : u"";
  if (valueName.size() > kMaxNameUnits || !IsSingleLineText(valueName) ||
      size > kRegistryMaxValueBytes || (data == nullptr && size > 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  RegistryKeyEntry* entry = FindKey(store, key->path);
  if (entry == nullptr) entry = &AddKey(store, key->path);
  store.ownKeys.insert(FoldedRegistryName(key->path));
  store.ownValues.insert(OwnValueName(key->path, valueName));
  std::vector<BYTE> bytes(data, data + size);
  RegistryValue* value = FindValue(store, entry, valueName);
  if (value == nullptr) {
    ValueIndex(store, *entry).emplace(FoldedRegistryName(valueName), entry->values.size());
    entry->values.push_back(RegistryValue{std::u16string(valueName), type, std::move(bytes)});
    store.changed = true;
  } else if (value->type != type || value->data != bytes) {
    value->type = type;
    value->data = std::move(bytes);
    store.changed = true;
  }
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, const char16_t* name) {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  if (!IsOpenKey(store, key)) return ERROR_INVALID_HANDLE;
  RegistryKeyEntry* entry = FindKey(store, key->path);
  const RegistryValue* value = FindValue(store, entry, name != nullptr ? name : u"");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  auto position = static_cast<std::size_t>(value - entry->values.data());
  entry->values.erase(entry->values.begin() + static_cast<std::ptrdiff_t>(position));
  // The values after it moved down by one.
  auto& index = ValueIndex(store, *entry);
  index.erase(FoldedRegistryName(name != nullptr ? name : u""));
  store.ownValues.erase(OwnValueName(key->path, name != nullptr ? name : u""));
  for (auto& [folded, at] : index) {
    if (at > position) --at;
  }
  store.changed = true;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (IsRoot(key)) return ERROR_SUCCESS;
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  if (store.open.erase(key) == 0) return ERROR_INVALID_HANDLE;
  delete key;
  if (!store.changed) return ERROR_SUCCESS;
  if (std::error_code error = MakePrivateFolders(store.file.parent_path())) {
    NoteFailure(store.file, "its folder cannot be made: " + error.message());
    return ERROR_CANTWRITE;
  }
  std::string text = FormatRegistryText(store.contents);
  if (text.size() > kRegistryMaxFileBytes) {
    // What others put in the file leaves no room for what this process writes: the file is set
    // aside whole, and the new one keeps only this process's own keys and values, so that no
    // crowd of foreign keys can stop the game from saving. Were even those too large, the next
    // read would take the file for a damaged one at every write: that is refused before
    // anything on disk changes.
    RegistryContents own = OwnContents(store);
    std::string ownText = FormatRegistryText(own);
    if (ownText.size() > kRegistryMaxFileBytes) {
      NoteFailure(store.file, "it would grow to " + std::to_string(ownText.size()) +
                                  " bytes, more than the " + std::to_string(kRegistryMaxFileBytes) +
                                  " a registry file may have");
      return ERROR_CANTWRITE;
    }
    if (store.damage.empty())
      store.damage = "is too full for the values written now (it would grow to " +
                     std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kRegistryMaxFileBytes) + " a registry file may have)";
    store.ownOnly = true;
    UseContents(store, std::move(own));
    text = std::move(ownText);
  }
  if (!SetAsideIfDamaged(store)) {
    NoteFailure(store.file, "it could not be read completely and cannot be kept aside");
    return ERROR_CANTWRITE;
  }
  if (!WriteRegistryFile(store.file, text)) {
    NoteFailure(store.file, std::strerror(errno));
    return ERROR_CANTWRITE;
  }
  store.changed = false;
  return ERROR_SUCCESS;
}

std::string RegistryFailureText() {
  return lastFailure.data();
}
