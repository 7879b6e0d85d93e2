#pragma once
// Resources built into the program: found by type and numeric id, as on the handheld.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/os/types.h"

// The instance handle of the program itself, the owner of all its resources.
HINSTANCE GetModuleHandleW(const char16_t* name);

// The bytes of resource `id` of `type` (for example u"BIN", u"WAVE"); empty when there is none or
// the instance is not the program's.
std::span<const std::uint8_t> FindResourceBytes(HINSTANCE instance, DWORD id,
                                                std::u16string_view type);
