// The test card of the shell, shown until the game draws its own screens: time since start,
// frames drawn in the last second, the last key and the last stylus point.

#include <cstdio>
#include <string>

#include "game/game.h"
#include "platform/os/clock.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr DWORD kDraw = GDDRAWTEXT_LEFT;

// Goes through unsigned char so that a byte above 0x7F becomes one code unit from 0x80 to 0xFF;
// where char is signed, a direct cast would turn 0xE9 into 0xFFE9. UTF-8 sequences are not
// decoded.
std::u16string Widen(const char* text) {
  std::u16string wide;
  while (*text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text++));
  return wide;
}

}  // namespace

HRESULT Game::OnFrame(CGapiSurface& backBuffer, DWORD) {
  DWORD now = GetTickCount();
  ++framesThisSecond_;
  if (now - secondStartTick_ >= 1000) {
    framesLastSecond_ = framesThisSecond_;
    framesThisSecond_ = 0;
    // Moves on by whole seconds only, so the remainder carries over: after 2300 ms the start
    // advances by 2000 and the other 300 count toward the next second.
    secondStartTick_ += (now - secondStartTick_) / 1000 * 1000;
  }
  DrawTestCard(backBuffer, now);
  return S_OK;
}

void Game::DrawTestCard(CGapiSurface& target, DWORD now) {
  target.FillRect(nullptr, kBlack, 0, nullptr);

  // A frame one pixel inside the display edge and colour swatches show scale and colours.
  const RECT edges[] = {{0, 0, 240, 1}, {0, 319, 240, 320}, {0, 0, 1, 320}, {239, 0, 240, 320}};
  for (const RECT& edge : edges) target.FillRect(&edge, kWhite, 0, nullptr);
  // COLORREF keeps red in its low byte: these are red, green, blue, yellow and white.
  const COLORREF swatches[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 5; ++i) {
    RECT swatch{20 + i * 40, 40, 20 + i * 40 + 40, 60};
    target.FillRect(&swatch, swatches[i], 0, nullptr);
  }

  std::u16string title = u"Vornik";
  DWORD width = 0;
  target.DrawTextW(0, 0, title.c_str(), kWhite, GDDRAWTEXT_CALCWIDTH, nullptr, &width);
  target.DrawTextW(static_cast<LONG>(120 - width / 2), 16, title.c_str(), kWhite, kDraw, nullptr,
                   nullptr);

  char line[64];
  // Prints whatever the shared buffer holds at the time, so each text must be formatted before its
  // call; row 4 lands at y = 144.
  auto write = [&](int row) {
    target.DrawTextW(20, 80 + row * 16, Widen(line).c_str(), kWhite, kDraw, nullptr, nullptr);
  };
  std::snprintf(line, sizeof line, "Seconds since start: %u", (now - startTick_) / 1000);
  write(0);
  std::snprintf(line, sizeof line, "Frames in the last second: %u", framesLastSecond_);
  write(1);
  DWORD key = lastKey_;
  if (key) {
    std::snprintf(line, sizeof line, "Last key: 0x%02X", key);
  } else {
    std::snprintf(line, sizeof line, "Last key: none");
  }
  write(2);
  // x sits in the low 32 bits and y in the high ones; a negative value means no point yet. The
  // local copy keeps the test and both halves on one value.
  std::int64_t stylus = lastStylus_;
  if (stylus >= 0) {
    auto x = static_cast<LONG>(static_cast<std::uint32_t>(stylus));
    auto y = static_cast<LONG>(static_cast<std::uint32_t>(stylus >> 32));
    std::snprintf(line, sizeof line, "Last stylus point: (%d, %d)", x, y);
    write(3);
    // Right and bottom are exclusive, so the two bars make a cross 9 pixels wide and high, centred
    // on the point.
    RECT across{x - 4, y, x + 5, y + 1};
    RECT down{x, y - 4, x + 1, y + 5};
    target.FillRect(&across, 0x00FFFF, 0, nullptr);
    target.FillRect(&down, 0x00FFFF, 0, nullptr);
  } else {
    std::snprintf(line, sizeof line, "Last stylus point: none");
    write(3);
  }
  std::snprintf(line, sizeof line, "High score: %d   Sound: %s", rules_.HighScore(),
                soundOff_ ? "off" : "on");
  write(4);
}
