/*
 * Builds ready-made panels: each builder sizes a panel, sets its kind, centres it on the display
 * and adds its buttons from top to bottom. Button positions are relative to the panel, so they
 * hold wherever it is placed. The first button added matters beyond its own place, because the
 * panel sets its text by that button's top.
 */
#include "screens/menu_panels.h"

namespace {

// A button with the pressed picture that belongs to `id`, placed at (x, y) in its panel.
std::unique_ptr<ImageButton> MakeButton(HINSTANCE instance, DWORD id, LONG x, LONG y) {
  auto button = std::make_unique<ImageButton>(instance, id, PressedImageOf(id));
  button->x = x;
  button->y = y;
  return button;
}

// Column x of buttons as wide as `probe`, centred in a panel `panelWidth` wide.
LONG CentredColumn(LONG panelWidth, const ImageButton& probe) {
  // Each half is rounded down separately: 240 / 2 - 120 / 2 = 60 for a 120-wide button.
  return panelWidth / 2 - static_cast<LONG>(probe.Width()) / 2;
}
}  // namespace

std::unique_ptr<Panel> BuildMainMenu(HINSTANCE instance, bool gameRunning) {
  auto panel = std::make_unique<Panel>(kDisplayWidth, kDisplayHeight, instance);
  panel->SetKind(PanelKind::MainMenu);
  panel->CenterIn(-1, -1, kDisplayWidth, kDisplayHeight);

  auto newGame = MakeButton(instance, kNewGameButton, 0, 40);
  // The width is known only once the picture is loaded, so the first button is made at 0,
  // measured, and moved before ownership passes to the panel.
  const LONG column = CentredColumn(kDisplayWidth, *newGame);
  newGame->x = column;
  panel->AddButton(std::move(newGame));
  panel->AddButton(MakeButton(instance, kLoadGameButton, column, 90));
  if (gameRunning) {
    panel->AddButton(MakeButton(instance, kSaveGameButton, column, 140));
    panel->AddButton(MakeButton(instance, kResumeButton, column, 190));
  }
  // Without a game Quit takes the row that Save would have, which leaves no gap in the 50-pixel
  // steps.
  panel->AddButton(MakeButton(instance, kQuitGameButton, column, gameRunning ? 240 : 140));
  return panel;
}

std::unique_ptr<Panel> BuildDifficultyChoice(HINSTANCE instance) {
  constexpr LONG kSide = 200;
  auto panel = std::make_unique<Panel>(kSide, kSide, instance);
  panel->SetKind(PanelKind::DifficultyChoice);
  panel->CenterIn(-1, -1, kDisplayWidth, kDisplayHeight);

  auto easy = MakeButton(instance, kEasyButton, 0, 16);
  const LONG column = CentredColumn(kSide, *easy);
  easy->x = column;
  panel->AddButton(std::move(easy));
  panel->AddButton(MakeButton(instance, kNormalButton, column, 62));
  panel->AddButton(MakeButton(instance, kHardButton, column, 108));
  panel->AddButton(MakeButton(instance, kCrazyButton, column, 154));
  return panel;
}

std::unique_ptr<Panel> BuildMessage(HINSTANCE instance, std::u16string_view text, PanelKind kind) {
  constexpr LONG kWidth = 180, kHeight = 150;
  constexpr LONG kOkWidth = 60, kOkHeight = 30, kBottomMargin = 20;
  auto panel = std::make_unique<Panel>(kWidth, kHeight, instance);
  panel->SetKind(kind);
  panel->CenterIn(-1, -1, kDisplayWidth, kDisplayHeight);
  panel->SetText(text);
  // Works out to (60, 100) in the panel: 90 - 30 across and 150 - 30 - 20 down.
  panel->AddButton(MakeButton(instance, kOkButton, kWidth / 2 - kOkWidth / 2,
                              kHeight - kOkHeight - kBottomMargin));
  return panel;
}
