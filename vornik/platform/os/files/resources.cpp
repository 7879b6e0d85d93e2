#include "platform/os/files/resources.h"

#include "platform/os/files/resource_table.h"

namespace {
// The one module of the program; its address is the instance handle.
struct ModuleTag {
} programModule;
}  // namespace

HINSTANCE GetModuleHandleW(const char16_t* name) {
  if (name != nullptr) return nullptr;  // only the program itself is loaded
  return reinterpret_cast<HINSTANCE>(&programModule);
}

std::span<const std::uint8_t> FindResourceBytes(HINSTANCE instance, DWORD id,
                                                std::u16string_view type) {
  if (instance != GetModuleHandleW(nullptr)) return {};
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (r.id == id && type == r.type) {
      return {r.begin, static_cast<std::size_t>(r.end - r.begin)};
    }
  }
  return {};
}
