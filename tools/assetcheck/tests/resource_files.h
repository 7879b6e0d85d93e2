#pragma once
// Access to the committed resource files for the checks.

#include <cstdint>
#include <string>
#include <vector>

inline std::string ResourcePath(const std::string& relative) {
  return std::string(VORNIK_RESOURCES_DIR) + "/" + relative;
}

// The file that the manifest lists for the resource; empty when it lists none.
std::string ManifestFile(const std::string& type, int id);

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadResourceBytes(const std::string& relative);

inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
