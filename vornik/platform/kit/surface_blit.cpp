/*
 * Copies, stretches and fills rectangles of 16-bit pixels. Both blits check flags and opacity
 * through ChooseComposite, then that both surfaces have pixels, then clip, and finally hand one
 * row at a time to CompositeRow. BltFast keeps the scale and clips with ClipCopy; Blt clips the
 * destination and lets NearestIndices map the visible columns and rows to the source. A blit or
 * fill that is clipped away entirely counts as success, while bad arguments give an error before
 * any pixel is written.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit/blit_clipping.h"
#include "platform/kit/composite_row.h"
#include "platform/kit/gapidraw.h"
#include "platform/kit/pixel_format.h"

namespace {

// Rectangle sizes reach 2^32, so a scaled offset needs more than 64 bits.
__extension__ using WideInt = __int128;

constexpr DWORD kKnownBlitFlags = GDBLTFAST_KEYSRC | GDBLTFAST_OPACITY;
// Blt passes its GDBLT flags to ChooseComposite, which tests the GDBLTFAST names, so both key
// flags must share one value.
static_assert(GDBLT_KEYSRC == GDBLTFAST_KEYSRC);

// The composite mode for blit `flags`; a keyed blit from a surface without a key skips nothing.
HRESULT ChooseComposite(DWORD flags, const DWORD* opacity, bool sourceKeyed,
                        std::uint16_t sourceKey, CompositeParams& out) {
  if ((flags & ~kKnownBlitFlags) != 0) return GDERR_INVALIDPARAMS;
  bool keyed = (flags & GDBLTFAST_KEYSRC) != 0 && sourceKeyed;
  bool blend = (flags & GDBLTFAST_OPACITY) != 0;
  // Opacity is checked only when blending is asked for; without the flag the caller's value is
  // ignored and 255 is used.
  if (blend && (opacity == nullptr || *opacity > 255)) return GDERR_INVALIDPARAMS;
  out.key = sourceKey;
  out.opacity = blend ? *opacity : 255;
  if (blend) {
    out.mode = keyed ? CompositeMode::kKeyedBlend : CompositeMode::kBlend;
  } else {
    out.mode = keyed ? CompositeMode::kKeyed : CompositeMode::kOpaque;
  }
  return GD_OK;
}

// Source pixels to read from: the surface itself, or a copy of it when it is also the
// destination, so that overlapping rows never read what the blit has just written.
const std::uint16_t* ReadablePixels(const CGapiSurface& source, const CGapiSurface& destination,
                                    std::vector<std::uint16_t>& copy) {
  if (&source != &destination) return source.Pixels();
  // Without this, 0 - 1 would wrap around to a huge unsigned row count.
  if (source.GetHeight() == 0) return source.Pixels();
  // The last row is counted by width, not pitch, because a surface may view a block that ends
  // right after its last pixel. Height 3, pitch 10 and width 4 copy 2 * 10 + 4 = 24 pixels, and
  // the source's pitch stays valid for the copy.
  std::size_t rows = source.GetHeight() - 1;
  copy.assign(source.Pixels(), source.Pixels() + rows * static_cast<std::size_t>(source.Pitch()) +
                                   source.GetWidth());
  return copy.data();
}

// Nearest source index for each of `count` destination positions from `first` on, for a span of
// `destinationSize` positions starting at `destinationStart` showing `sourceSize` source positions
// from `sourceStart`; -1 where that lies outside the source's [0, sourceLimit).
std::vector<int> NearestIndices(std::int64_t first, std::int64_t count,
                                std::int64_t destinationStart, std::int64_t destinationSize,
                                std::int64_t sourceStart, std::int64_t sourceSize,
                                std::int64_t sourceLimit) {
  std::vector<int> indices(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t offset = first + i - destinationStart;
    // Samples at the centre of each destination position, offset + 1/2, with both sides doubled to
    // stay in integers. Stretching 4 to 8 gives 0, 0, 1, 1, 2, 2, 3, 3; shrinking 16 to 4 gives 2,
    // 6, 10, 14.
    std::int64_t s = sourceStart + static_cast<std::int64_t>(WideInt{2 * offset + 1} * sourceSize /
                                                             (2 * destinationSize));
    indices[static_cast<std::size_t>(i)] = (s >= 0 && s < sourceLimit) ? static_cast<int>(s) : -1;
  }
  return indices;
}

}  // namespace

HRESULT CGapiSurface::BltFast(LONG x, LONG y, CGapiSurface* source, const RECT* sourceRect,
                              DWORD flags, const GDBLTFASTFX* fx) {
  if (source == nullptr) return GDERR_INVALIDPARAMS;
  CompositeParams params;
  HRESULT status =
      ChooseComposite(flags, fx ? &fx->dwOpacity : nullptr, source->keyed_, source->key_, params);
  if (FAILED(status)) return status;
  if (!pixels_ || !source->pixels_) return GDERR_INVALIDPARAMS;

  ClippedCopy copy;
  // Clipping moves the source corner along with the destination: a 4x4 source placed at x = -1
  // starts at column 0 with source column 1.
  if (!ClipCopy(x, y, sourceRect, source->width_, source->height_, width_, height_, copy)) {
    return GD_OK;
  }
  std::vector<std::uint16_t> snapshot;
  const std::uint16_t* from = ReadablePixels(*source, *this, snapshot);
  const int sourcePitch = source->Pitch();
  for (int row = 0; row < copy.height; ++row) {
    std::uint16_t* to =
        Pixels() + static_cast<std::size_t>(copy.destinationY + row) * Pitch() + copy.destinationX;
    const std::uint16_t* in =
        from + static_cast<std::size_t>(copy.sourceY + row) * sourcePitch + copy.sourceX;
    CompositeRow(to, in, copy.width, params);
  }
  return GD_OK;
}

HRESULT CGapiSurface::Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect,
                          DWORD flags, const GDBLTFX* fx) {
  if (source == nullptr) return GDERR_INVALIDPARAMS;
  CompositeParams params;
  HRESULT status =
      ChooseComposite(flags, fx ? &fx->dwOpacity : nullptr, source->keyed_, source->key_, params);
  if (FAILED(status)) return status;
  if (!pixels_ || !source->pixels_) return GDERR_INVALIDPARAMS;

  RECT wanted = destRect ? *destRect : RECT{0, 0, width_, height_};
  RECT from = sourceRect ? *sourceRect : RECT{0, 0, source->width_, source->height_};
  // Widened before subtracting: from INT_MIN to INT_MAX the width is 2^32 - 1, too large for a
  // signed 32-bit value.
  std::int64_t destinationWidth = std::int64_t{wanted.right} - wanted.left;
  std::int64_t destinationHeight = std::int64_t{wanted.bottom} - wanted.top;
  std::int64_t sourceWidth = std::int64_t{from.right} - from.left;
  std::int64_t sourceHeight = std::int64_t{from.bottom} - from.top;
  RECT visible;
  // Empty or inverted rectangles draw nothing. Past this point the sizes are positive, so
  // NearestIndices never divides by zero.
  if (destinationWidth <= 0 || destinationHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
      !ClipRect(&wanted, width_, height_, visible)) {
    return GD_OK;
  }

  // Indices are made for the visible part only, yet scaled by the whole wanted rectangle, so
  // clipping neither shifts nor rescales the picture.
  std::vector<int> columns =
      NearestIndices(visible.left, visible.right - visible.left, wanted.left, destinationWidth,
                     from.left, sourceWidth, source->width_);
  std::vector<int> rows =
      NearestIndices(visible.top, visible.bottom - visible.top, wanted.top, destinationHeight,
                     from.top, sourceHeight, source->height_);
  // Columns inside the source form one run, since the mapping only grows.
  auto firstColumn = std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; });
  auto endColumn = std::find_if(firstColumn, columns.end(), [](int c) { return c < 0; });
  // No visible column maps into the source, so both searches stopped at the end.
  if (firstColumn == endColumn) return GD_OK;
  // The surface column of the first usable index: with visible.left 0 and columns -1, -1, 0, 1 it
  // is 2.
  const int runStart = visible.left + static_cast<int>(firstColumn - columns.begin());

  std::vector<std::uint16_t> snapshot;
  const std::uint16_t* pixels = ReadablePixels(*source, *this, snapshot);
  // Holds one run of sampled pixels and is refilled for each row, so CompositeRow gets adjacent
  // pixels whatever the scale.
  std::vector<std::uint16_t> sampled(static_cast<std::size_t>(endColumn - firstColumn));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row that maps outside the source leaves its destination row as it was.
    if (rows[i] < 0) continue;
    const std::uint16_t* sourceRow = pixels + static_cast<std::size_t>(rows[i]) * source->Pitch();
    std::size_t n = 0;
    for (auto column = firstColumn; column != endColumn; ++column) {
      sampled[n++] = sourceRow[*column];
    }
    std::uint16_t* to = Pixels() +
                        static_cast<std::size_t>(visible.top + static_cast<LONG>(i)) * Pitch() +
                        runStart;
    CompositeRow(to, sampled.data(), static_cast<int>(n), params);
  }
  return GD_OK;
}

HRESULT CGapiSurface::FillRect(const RECT* rect, COLORREF colour, DWORD flags,
                               const GDFILLRECTFX* /*fx*/) {
  if (flags != 0) return GDERR_INVALIDPARAMS;
  if (!pixels_) return GDERR_INVALIDPARAMS;
  RECT area;
  // A null rect means the whole surface.
  if (!ClipRect(rect, width_, height_, area)) return GD_OK;
  const std::uint16_t value = ColourToRgb565(colour);
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::uint16_t* row = Pixels() + static_cast<std::size_t>(y) * Pitch();
    std::fill(row + area.left, row + area.right, value);
  }
  return GD_OK;
}
