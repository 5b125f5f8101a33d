#pragma once
// What the command line asks of one run of the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

struct Options {
  std::filesystem::path dataDir;  // resolved: --data-dir or the XDG data home, made absolute
  bool headless = false;          // no window, no audio device, fake clock
  std::optional<uint64_t> seed;   // the one random generator's seed; random when absent
  std::string script;             // --script FILE, "-" for standard input; empty for none
  // --config-url URL: the configuration server's base address (the build's when absent; empty
  // means no download).
  std::optional<std::string> configUrl;
  std::string configCa;                // --config-ca FILE: a CA bundle to trust for it
  std::optional<std::string> country;  // --country CC: the player's country code
  std::string ads;  // --ads off|house|test: what the desktop ad SDK fills; "" for house, off headless
  // --start Splash|Start_0|Game_0: the first screen ("" for Splash). Start_0 and Game_0 skip the
  // splash and open after the same bookkeeping (texts, first-launch keys, configuration, content).
  std::string start;
  std::string adsScript;               // --ads-script FILE: fills, failures and latencies for test
  std::string assets;  // --assets DIR: the folder holding Resources/ (see asset_location.h)
  // --export FILE / --import FILE: write the saves to a file, or read them from one, and stop.
  std::string exportFile;
  std::string importFile;
  // --analytics on|off: whether analytics and attribution events are written to analytics.jsonl.
  bool analytics = true;
  // --notifications: list the reminders scheduled in the data folder, and stop.
  bool listNotifications = false;
  // --speech-out DIR: every utterance read aloud is also written there as speech-N.wav.
  std::string speechOut;
};

// The outcome of reading the command line: either options to run with, or something to print
// and an exit code (the help and version texts exit 0, a bad argument exits 2).
struct CommandLine {
  std::optional<Options> options;
  int exitCode = 0;
  std::string out;  // for standard output (help, version)
  std::string err;  // for standard error (what was wrong, and a pointer to --help)
};

// args[0] is the program name, as in argv.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace lantern
