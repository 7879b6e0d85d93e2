// Any text read as registry.reg: what was read is written, and reading that again gives the very
// same keys and values, with no line left over and the same text when written once more.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/os/registry/registry_text.h"

namespace {

bool SameContents(const RegistryContents& a, const RegistryContents& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].path != b[k].path || a[k].values.size() != b[k].values.size()) return false;
    for (std::size_t v = 0; v < a[k].values.size(); ++v) {
      const RegistryValue& x = a[k].values[v];
      const RegistryValue& y = b[k].values[v];
      if (x.name != y.name || x.type != y.type || x.data != y.data) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedRegistry first = ParseRegistryTextReporting(text);
  std::string written = FormatRegistryText(first.contents);
  ParsedRegistry again = ParseRegistryTextReporting(written);
  if (again.damagedLines != 0) std::abort();
  if (!SameContents(first.contents, again.contents)) std::abort();
  if (FormatRegistryText(again.contents) != written) std::abort();
  return 0;
}
