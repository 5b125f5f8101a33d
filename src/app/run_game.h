#pragma once
#include "app/options.h"

namespace lantern {

// Builds the backends the options ask for, opens the first screen and runs the frame loop until
// the player quits (or the script ends). Returns the process exit code.
int runGame(const Options& options);

}  // namespace lantern
