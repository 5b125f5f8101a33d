#pragma once
// What the command line asks of one run of the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lantern {

struct Options {
  std::filesystem::path dataDir;     // resolved: --data-dir or the XDG data home
  bool headless = false;             // no window, no audio device, fake clock
  std::optional<uint64_t> seed;      // the one random generator's seed; random when absent
  std::string script;                // --script FILE, "-" for standard input; empty for none
};

}  // namespace lantern
