#pragma once
// The panels the player chooses on: the main menu, the difficulty choice and the message boxes,
// built with their exact layout. The caller pushes them onto its panel stack.

#include <memory>
#include <string_view>

#include "screens/panel.h"

std::unique_ptr<Panel> BuildMainMenu(HINSTANCE instance, bool gameRunning);
std::unique_ptr<Panel> BuildDifficultyChoice(HINSTANCE instance);
// `kind` is Message or LevelComplete.
std::unique_ptr<Panel> BuildMessage(HINSTANCE instance, std::u16string_view text, PanelKind kind);
