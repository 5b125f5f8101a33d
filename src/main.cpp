// Entry point: reads the command line, picks the backends and runs the game.
#include "app/run_game.h"

int main() {
  lantern::Options options;
  return lantern::runGame(options);
}
