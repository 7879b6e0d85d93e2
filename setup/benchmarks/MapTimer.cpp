// Starts a program and prints the milliseconds from its start until it maps its first top-level
// window on the X display; then ends it (SIGTERM) and reaps it.
//   setup_map_timer PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  // A busy server may refuse a connection for a moment.
  Display* display = nullptr;
  for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) usleep(100000);
  }
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "%s: cannot start %s\n", argv[0], argv[1]);
    return 1;
  }
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  bool mapped = false;
  while (!mapped) {
    while (!mapped && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      mapped = event.type == MapNotify && !event.xmap.override_redirect;
    }
    if (mapped) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s: %s ended before it showed a window\n", argv[0], argv[1]);
      XCloseDisplay(display);
      return 1;
    }
    poll(&connection, 1, 100);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
