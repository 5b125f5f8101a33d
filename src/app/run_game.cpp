#include "app/run_game.h"

#include <cstdio>

namespace lantern {

// Until the window and the screens are wired, a run only reports where it would keep its data.
int runGame(const Options& options) {
  std::printf("Lantern Letters: data folder %s\n", options.dataDir.string().c_str());
  return 0;
}

}  // namespace lantern
