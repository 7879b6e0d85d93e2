#pragma once
// The handheld's registry, kept in one REGEDIT4 text file, registry.reg, in the device folder.
// The file is read when the first key is opened and written when a key that changed something is
// closed; a failed write leaves the old file as it was. All calls may come from any thread.

#include <string>

#include "platform/os/errors.h"
#include "platform/os/types.h"

using HKEY = struct RegistryKey*;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights and options are accepted and not enforced: the device has one user.
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// The largest value the store keeps, so a stray call cannot grow the file without bound.
constexpr DWORD kRegistryMaxValueBytes = 256 * 1024;

// Opens `subKey` below `root`, creating it (and the device folder) when missing. Fails with
// ERROR_ACCESS_DENIED when the device folder cannot be created.
LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD reserved, char16_t* cls,
                     DWORD options, DWORD access, void* security, HKEY* result, DWORD* disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when there is none.
LONG RegOpenKeyExW(HKEY root, const char16_t* subKey, DWORD options, DWORD access, HKEY* result);

// With `data` null only the type and size are reported. A short buffer gives ERROR_MORE_DATA
// with `*size` set to the need; a missing value gives ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);

// Stores `size` bytes exactly as given, whatever `type` says. A null or empty name is the key's
// default value.
LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

LONG RegDeleteValueW(HKEY key, const char16_t* name);

// Writes the file when anything changed; ERROR_CANTWRITE when that fails (the handle is closed
// all the same).
LONG RegCloseKey(HKEY key);

// Desktop only: the file and the reason of the last open or write that failed on this thread,
// as "<file>: <reason>"; empty when none has.
std::string RegistryFailureText();
