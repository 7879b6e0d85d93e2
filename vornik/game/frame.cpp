// One frame: a step when it is due, the playfield and HUD layers, the title picture at start and
// the top panel over everything.

#include <cstdio>

#include "game/game.h"
#include "game/layout.h"
#include "platform/os/threads/clock.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr DWORD kTitleMilliseconds = 3000;
constexpr LONG kBarHeight = 10;

void DrawLine(CGapiSurface& surface, LONG x, LONG y, const char* format, int a, int b = 0) {
  char text[48];
  std::snprintf(text, sizeof text, format, a, b);
  char16_t wide[48];
  std::size_t i = 0;
  for (; text[i] != '\0'; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  wide[i] = u'\0';
  surface.DrawTextW(x, y, wide, kWhite, GDDRAWTEXT_LEFT, nullptr, nullptr);
}

}  // namespace

void Game::StepIfDue(DWORD now) {
  // The box a step opens is up before an input can reach the level the step restarted.
  const BothLocks locks(*this);
  if (panels_.Showing() || menuBeingBuilt_) return;
  ShowRulesMessage(rules_.StepIfDue(now));
}

HRESULT Game::OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) {
  DWORD now = GetTickCount();
  StepIfDue(now);
  rules_.DrawPlayfieldIfStale();
  DrawHud(now);
  const bool title = !rules_.GameRunning() && titleShowing_;
  // The frame the title ends in opens the main menu between the layers: it is always drawn.
  const bool titleEnds = title && now - titleStartTick_ > kTitleMilliseconds;

  std::optional<FrameLayers> layers;
  bool panelShown = false;
  if (!titleEnds) {
    layers = FrameLayers{backBuffer.Pixels(), static_cast<LONG>(backBuffer.Pitch()),
                         rules_.Picture().playfieldDraws, hudDraws_, title};
    panelShown = panels_.Showing();
    if (panelShown) {
      rules_.FreezeAppleClock(now);
      panels_.Lock();
      if (Panel* top = panels_.Topmost()) {
        top->Refresh();
        layers->panelComposition = top->CompositionNumber();
        layers->panelX = top->X();
        layers->panelY = top->Y();
      }
      panels_.Unlock();
    }
    const bool afterPause = (frameFlags & kFrameAfterPause) != 0;
    screenLeft_ = !afterPause && layers == lastLayers_;
    if (screenLeft_) return S_OK;
  }
  screenLeft_ = false;

  backBuffer.BltFast(0, 0, &rules_.Picture().playfieldSurface, nullptr, GDBLTFAST_KEYSRC, nullptr);
  backBuffer.BltFast(0, kHudTop, &hudSurface_, nullptr, GDBLTFAST_KEYSRC, nullptr);
  if (title) backBuffer.BltFast(0, 0, &titlePicture_, nullptr, GDBLTFAST_KEYSRC, nullptr);
  if (titleEnds) {
    titleShowing_ = false;
    ShowMainMenu();
    panelShown = panels_.Showing();
    if (panelShown) rules_.FreezeAppleClock(now);
  }
  if (panelShown) {
    // Held until the panel is drawn, so the window thread cannot close it meanwhile.
    panels_.Lock();
    if (Panel* top = panels_.Topmost()) top->Draw(backBuffer);
    panels_.Unlock();
  }
  lastLayers_ = layers;
  return S_OK;
}

void Game::DrawHud(DWORD now) {
  const bool barShown = !rules_.ExitOpen();
  LONG barWidth = 0;
  if (barShown) {
    if (rules_.GameRunning() && !panels_.Showing() && !menuBeingBuilt_) rules_.TickAppleTimer(now);
    barWidth = rules_.AppleTimeLeft() * kDisplayWidth / rules_.AppleTime();
  }
  const HudValues values{barShown,       barWidth,       rules_.Lives(),
                         rules_.ApplesLeft(), rules_.Level(), rules_.Score(),
                         rules_.HighScore(),  rules_.RequestedDirection(), soundOff_ != 0};
  if (hudShown_ == values) return;  // it would draw the very same pixels
  hudShown_ = values;
  ++hudDraws_;

  hudSurface_.FillRect(nullptr, kBlack, 0, nullptr);
  if (barWidth > 0) {
    RECT bar{0, 0, barWidth, kBarHeight};
    hudSurface_.FillRect(&bar, kRed, 0, nullptr);
  }
  DrawLine(hudSurface_, 2, 20, "Lives: %d, Apples: %d", values.lives, values.applesLeft);
  DrawLine(hudSurface_, 2, 35, "Level: %d", values.level);
  DrawLine(hudSurface_, 2, 50, "Score: %d", values.score);
  DrawLine(hudSurface_, 2, 65, "Hi-Score: %d", values.highScore);
  hudSurface_.BltFast(95, 20, &padImages_[values.requestedDirection], nullptr, 0, nullptr);
  hudSurface_.BltFast(180, 20, &menuButtonImage_, nullptr, 0, nullptr);
  hudSurface_.BltFast(210, 55, values.soundOff ? &soundOffIcon_ : &soundOnIcon_, nullptr,
                      GDBLTFAST_KEYSRC, nullptr);
}
