#pragma once
// The table of resources that the build assembles into the program from the manifest.

#include <cstddef>

struct EmbeddedResource {
  const char16_t* type;
  unsigned id;
  const unsigned char* begin;
  const unsigned char* end;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
