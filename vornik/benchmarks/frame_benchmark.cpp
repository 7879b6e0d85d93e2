// One frame composed as the game composes it, against the floor of copying a frame once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "game/layout.h"
#include "platform/kit/gapidraw.h"
#include "platform/os/window/present.h"

namespace {

constexpr COLORREF kKey = 0xFF00FF;
// The key colour in RGB565: red and blue at their full 31, green 0. It must match kKey, or the
// pixels meant to be transparent would be drawn.
constexpr std::uint16_t kMagenta = 0xF81F;

// Takes frames over as the window does: a copy under a lock.
class CopyingSink : public FrameSink {
 public:
  // The pitch counts pixels, not bytes, since it is added to a 16-bit pointer. Rows are stored
  // packed, so any gap between the source rows is dropped.
  void SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) override {
    std::lock_guard<std::mutex> hold(lock_);
    // Allocates for the first frame; later frames of the same size reuse the memory.
    frame_.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&frame_[static_cast<std::size_t>(y) * width], pixels + y * pitch,
                  static_cast<std::size_t>(width) * sizeof(*pixels));
    }
  }
  void WindowToDisplay(LONG&, LONG&) const override {}

 private:
  std::mutex lock_;
  std::vector<std::uint16_t> frame_;
};

// A keyed surface with a varied picture and a transparent pixel now and then, like the artwork.
void MakeLayer(CGapiSurface& surface, int width, int height, int seed) {
  surface.CreateSurface(GDSURFACE_SYSTEMMEMORY, width, height);
  surface.SetColorKey(kKey);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Hits every eleventh pixel of a row, shifted from row to row: with seed 1, row 0 is
      // transparent at x = 3, 14, 25.
      bool transparent = (x * 7 + y * 13 + seed) % 11 == 0;
      // In the 240 by 320 panel the largest value is 239 * 97 + 319 * 31 + 3 = 33075, below
      // 0xF81F, so no opaque pixel takes the key colour by accident.
      surface.Pixels()[y * surface.Pitch() + x] =
          transparent ? kMagenta : static_cast<std::uint16_t>(x * 97 + y * 31 + seed);
    }
  }
}

void BM_ComposeFrame(benchmark::State& state) {
  // A made-up handle. The sink and the display have to be given the same one.
  HWND window = reinterpret_cast<HWND>(0x600D);
  CopyingSink sink;
  AttachFrameSink(window, &sink);
  CGapiDisplay display;
  CGapiSurface backBuffer, playfield, hud, panel, button;
  if (FAILED(display.OpenDisplay(window, 0)) || FAILED(display.GetBackBuffer(&backBuffer))) {
    state.SkipWithError("display not opened");
    return;
  }
  MakeLayer(playfield, kPlayfieldPixels, kPlayfieldPixels, 1);
  MakeLayer(hud, kDisplayWidth, kHudHeight, 2);
  MakeLayer(panel, 240, 320, 3);
  MakeLayer(button, 120, 30, 4);
  GDBLTFASTFX panelEffect{0, 200};
  const char16_t* lines[] = {u"Score: 001250", u"Level: 12", u"Lives: 3", u"Apples: 4 (17 s)"};

  // Opening the display and making the layers stay outside the loop, so only composing and handing
  // over are timed.
  for (auto _ : state) {
    // The playfield and the HUD strip are layers of their own, cleared, drawn and copied.
    playfield.FillRect(nullptr, 0, 0, nullptr);
    backBuffer.BltFast(0, 0, &playfield, nullptr, 0, nullptr);
    hud.FillRect(nullptr, 0, 0, nullptr);
    for (int i = 0; i < 4; ++i) {
      hud.DrawTextW(4, 4 + 12 * i, lines[i], 0xFFFFFF, GDDRAWTEXT_LEFT, nullptr, nullptr);
    }
    backBuffer.BltFast(0, 240, &hud, nullptr, 0, nullptr);
    // The blended layers come after the opaque copies, because they mix with what already lies in
    // the back buffer.
    backBuffer.BltFast(0, 0, &panel, nullptr, GDBLTFAST_KEYSRC | GDBLTFAST_OPACITY, &panelEffect);
    // Tops at 60, 100, 140, 180 and 220; at 30 rows each, 10 rows stay free between buttons.
    for (int i = 0; i < 5; ++i) {
      backBuffer.BltFast(60, 60 + 40 * i, &button, nullptr, GDBLTFAST_KEYSRC | GDBLTFAST_OPACITY,
                         &panelEffect);
    }
    display.Flip();
    // Together with the next line, keeps the compiler from dropping drawing whose result nobody
    // reads.
    benchmark::DoNotOptimize(backBuffer.Pixels());
    benchmark::ClobberMemory();
  }
  display.CloseDisplay();
  // The sink is a local variable, so it is detached before it goes out of scope.
  AttachFrameSink(window, nullptr);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyOneFrame(benchmark::State& state) {
  std::vector<std::uint16_t> from(240 * 320, 0x1234), to(240 * 320);
  for (auto _ : state) {
    // 240 * 320 pixels of two bytes, 153600 bytes a pass.
    std::memcpy(to.data(), from.data(), from.size() * sizeof(from[0]));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so a program can link only one file that has this line.
BENCHMARK_MAIN();
