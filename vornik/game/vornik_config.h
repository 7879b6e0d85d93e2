#pragma once
// How the game configures its shell; the program and the replay runner build the same game.

#include "platform/os/files/resources.h"
#include "shell/game_shell.h"

inline ShellConfig VornikShellConfig() {
  ShellConfig config{};
  config.instance = GetModuleHandleW(nullptr);
  config.title = u"Vornik";
  config.frameRate = 30;
  config.displayFlags = 0;
  config.displayMode = 1;
  config.doubleClicks = 0;
  config.iconId = 166;
  return config;
}
