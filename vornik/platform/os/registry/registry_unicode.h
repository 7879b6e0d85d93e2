#pragma once
// Names and text of the registry store: UTF-16 in memory, UTF-8 in the file.

#include <string>
#include <string_view>

#include "platform/os/utf.h"

// Key and value names compare without regard to ASCII case, as on the handheld.
bool SameRegistryName(std::u16string_view a, std::u16string_view b);

// The form under which a name is indexed: two names are the same exactly when these are equal.
std::u16string FoldedRegistryName(std::u16string_view name);

// Whether text survives a round trip through one line of the file: well-formed and free of
// control characters other than tab.
bool IsSingleLineText(std::u16string_view text);
