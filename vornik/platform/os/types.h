#pragma once
// The handheld's basic types, as the game code sees them. Text is UTF-16 (char16_t) throughout.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using ATOM = std::uint16_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

struct Window;
struct ModuleInstance;
struct KernelObject;
struct IconResource;
using HWND = Window*;
using HINSTANCE = ModuleInstance*;
using HANDLE = KernelObject*;
using HICON = IconResource*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Status values shared by the game and the kit.
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

constexpr bool FAILED(HRESULT status) {
  return status < 0;
}
constexpr bool SUCCEEDED(HRESULT status) {
  return status >= 0;
}

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

constexpr WORD LOWORD(std::uintptr_t v) {
  return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
  return static_cast<WORD>((v >> 16) & 0xFFFF);
}

// A numeric resource id passed where a name is expected.
inline const char16_t* MAKEINTRESOURCEW(std::uintptr_t id) {
  return reinterpret_cast<const char16_t*>(id);
}
inline bool IS_INTRESOURCE(const char16_t* name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
