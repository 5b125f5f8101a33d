// Entry point: reads the command line and hands the run to runGame, which picks the backends.
#include <cstdio>

#include "app/options.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
  lantern::CommandLine commandLine = lantern::parseCommandLine(argc, argv);
  std::fputs(commandLine.out.c_str(), stdout);
  std::fputs(commandLine.err.c_str(), stderr);
  if (!commandLine.options) return commandLine.exitCode;
  return lantern::runGame(*commandLine.options);
}
