/*
 * Compares a surface with a stored PNG, or rewrites that PNG when the environment asks for it.
 * MatchesReference first rejects an empty surface, then either writes the reference and succeeds,
 * or reads, decodes and compares it. Whatever goes wrong in checking ends in one failure message,
 * after an attempt to save the actual picture for viewing.
 */
#include "screens/testing/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/kit/pixel_format.h"
#include "platform/os/files/png_image.h"

namespace golden {
namespace {

// An empty file reads as success with no bytes, and is left for the decoder to judge.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool Write(const CGapiSurface& surface, const std::filesystem::path& path) {
  // The error is dropped because a folder that could not be made shows up as a failed write just
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return WritePng(path.string(), surface.Pixels(), static_cast<int>(surface.GetWidth()),
                  static_cast<int>(surface.GetHeight()), surface.Pitch());
}

std::string Hex(std::uint16_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

// Says what differs; empty when the pictures are equal.
std::string Differences(const CGapiSurface& surface, const RgbaImage& reference) {
  const int width = static_cast<int>(surface.GetWidth());
  const int height = static_cast<int>(surface.GetHeight());
  // Has to come first: the loop indexes the reference with the surface's size, so a smaller
  // reference would be read past its end.
  if (width != reference.width || height != reference.height) {
    std::ostringstream out;
    out << "size " << width << "x" << height << ", reference " << reference.width << "x"
        << reference.height;
    return out.str();
  }
  long count = 0;
  // The box starts inside out, so the first differing pixel sets all four sides.
  int left = width, top = height, right = -1, bottom = -1;
  std::string first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Reference rows are packed, four bytes to a pixel: at width 240, pixel (5, 2) starts at
      // byte (2 * 240 + 5) * 4 = 1940. The surface's rows are stepped by its pitch instead, which
      // may be larger than the width.
      const std::uint8_t* rgba = &reference.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // Rounding the reference to 16 bits too keeps colour depth from counting as a difference.
      // Alpha is ignored.
      const std::uint16_t expected = ToRgb565(rgba[0], rgba[1], rgba[2]);
      const std::uint16_t actual = surface.Pixels()[y * surface.Pitch() + x];
      if (expected == actual) continue;
      if (count++ == 0) {
        std::ostringstream where;
        where << "(" << x << ", " << y << ") is " << Hex(actual) << ", reference " << Hex(expected);
        first = where.str();
      }
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  if (count == 0) return {};
  std::ostringstream out;
  // Right and bottom are printed exclusive: a single wrong pixel at (3, 4) gives (3, 4)-(4, 5).
  out << count << " pixels differ within (" << left << ", " << top << ")-(" << right + 1 << ", "
      << bottom + 1 << "); first " << first;
  return out.str();
}

}  // namespace

std::filesystem::path SourcePath(const std::string& relativePath) {
  return std::filesystem::path(VORNIK_SOURCE_DIR) / relativePath;
}

// Only the file name survives, so references in different folders need different names to keep
// their actual pictures apart.
std::filesystem::path ActualPath(const std::string& relativePath) {
  return std::filesystem::path(VORNIK_GOLDEN_ACTUAL_DIR) /
         std::filesystem::path(relativePath).filename();
}

// Unset, empty and "0" mean checking; any other value, even "no", means rewriting.
bool Updating() {
  const char* value = std::getenv("VORNIK_UPDATE_GOLDEN");
  return value != nullptr && value[0] != '\0' && std::string(value) != "0";
}

::testing::AssertionResult MatchesReference(const CGapiSurface& surface,
                                            const std::string& relativePath) {
  // Checked before the update branch, so an empty surface cannot replace a reference.
  if (surface.Pixels() == nullptr) {
    return ::testing::AssertionFailure()
           << "the surface to compare with " << relativePath << " is empty";
  }
  const std::filesystem::path reference = SourcePath(relativePath);
  if (Updating()) {
    if (!Write(surface, reference)) {
      return ::testing::AssertionFailure() << "could not write the reference " << reference;
    }
    return ::testing::AssertionSuccess() << "reference rewritten: " << reference;
  }

  std::vector<std::uint8_t> bytes;
  RgbaImage expected;
  std::string problem;
  if (!ReadFile(reference, bytes)) {
    problem = "no reference picture " + reference.string();
  } else if (!DecodePng(bytes, expected)) {
    problem = "the reference " + reference.string() + " is not a readable PNG";
  } else {
    problem = Differences(surface, expected);
    if (problem.empty()) return ::testing::AssertionSuccess();
    problem = reference.string() + ": " + problem;
  }
  const std::filesystem::path actual = ActualPath(relativePath);
  const std::string written = Write(surface, actual)
                                  ? "actual picture written to " + actual.string()
                                  : "could not write " + actual.string();
  return ::testing::AssertionFailure()
         << problem << "; " << written << " (VORNIK_UPDATE_GOLDEN=1 rewrites the references)";
}

}  // namespace golden
