// Entry point: reads the command line and hands the run to runGame, which picks the backends.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>

#include "app/options.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
  lantern::CommandLine commandLine = lantern::parseCommandLine(argc, argv);
  std::fputs(commandLine.out.c_str(), stdout);
  std::fputs(commandLine.err.c_str(), stderr);
  if (!commandLine.options) return commandLine.exitCode;
  try {
    return lantern::runGame(*commandLine.options);
  } catch (const std::exception& e) {
    // Nothing should get here; if something does, the player's log says what, and the saved
    // game is safe because every set was already committed.
    spdlog::critical("[App]: stopped by an unexpected error: {}", e.what());
    spdlog::default_logger()->flush();
    return lantern::kExitUnexpectedError;
  }
}
