// Pictures in the web edition. The page has no PNG decoder: the build decodes the game's PNG
// resources (web/embed_resources.py) into plain pictures, which this reads. Shots as PNG files
// are the desktop's replay runner's business; the page writes none.

#include <cstring>

#include "platform/os/files/png_image.h"

namespace {

constexpr char kMagic[4] = {'R', 'G', 'B', 'A'};
constexpr std::size_t kHeaderSize = 12;
constexpr std::uint32_t kMaxSide = 4096;

std::uint32_t ReadLittleEndian32(const std::uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

// Reads b"RGBA", width, height (32-bit little endian) and the rows; anything else is refused.
bool DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& out) {
  out = {};
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
  const std::uint32_t width = ReadLittleEndian32(bytes.data() + 4);
  const std::uint32_t height = ReadLittleEndian32(bytes.data() + 8);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  const std::size_t size = std::size_t{width} * height * 4;
  if (bytes.size() != kHeaderSize + size) return false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.assign(bytes.begin() + kHeaderSize, bytes.end());
  return true;
}

bool WritePng(const std::string&, const std::uint16_t*, int, int, int) {
  return false;
}
