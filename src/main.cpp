// Entry point: reads the command line, picks the backends and runs the game.
#include <cstdio>

int main() {
  std::puts("Lantern Letters " LANTERN_VERSION);
  return 0;
}
