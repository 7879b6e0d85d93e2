// The game's entry point: configure the shell, build the game, run it, return its status.

#include "game/game.h"
#include "platform/os/resources.h"

int main() {
  ShellConfig config{};
  config.instance = GetModuleHandleW(nullptr);
  config.title = u"Vornik";
  config.frameRate = 30;
  config.displayFlags = 0;
  config.displayMode = 1;
  config.doubleClicks = 0;
  config.iconId = 166;
  Game game(config);
  return game.Run();
}
