// The least an SDL program does to show a 240x320 picture at 2x: the yardstick the game's
// start-up is measured against (scripts/measure-startup.sh). It presents one frame through SDL's
// default renderer and a streaming RGB565 texture (the game itself draws into the window's own
// surface), says when on stderr, and runs until it is told to end.

#include <SDL.h>
#include <sys/time.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

volatile std::sig_atomic_t ending = 0;

extern "C" void OnEnd(int) {
  ending = 1;
}

void SayWhen(const char* what) {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::fprintf(stderr, "%s at %ld.%06ld\n", what, static_cast<long>(now.tv_sec),
               static_cast<long>(now.tv_usec));
}

}  // namespace

int main() {
  std::signal(SIGTERM, OnEnd);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  // Shown at once; the renderer follows.
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480,
                                        640, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                      SDL_TEXTUREACCESS_STREAMING, 240, 320)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::uint16_t> pixels(240 * 320, 0x07E0);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 240 * 2);
  SDL_Rect target{0, 0, 480, 640};
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
  SayWhen("first frame presented");
  while (!ending) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) ending = 1;
    }
    SDL_Delay(10);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
