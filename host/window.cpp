// The desktop window: an SDL2 window with a GLES2 context running the game as the host app does.
#include <cstdio>

#include "host/host.h"

int runWindow(const HostArgs& args) {
  std::fprintf(stderr, "snugloft: the desktop window is not built yet; use --headless --script FILE\n");
  return 1;
}
