/*
 * Turns the argument list into either a filled Options or a text to print with an exit code; it
 * prints nothing and ends no process itself. The small validators answer with an empty string for
 * a good value and with the error text otherwise, and CLI11 runs them while parsing. Values whose
 * absence matters, or that need converting, go to local strings first and reach Options only once
 * parsing has succeeded. Help, version and every parse error leave by one catch block.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <sstream>

#include "build_config.h"
#include "platform/store/data_dir.h"

namespace lantern {

namespace {

constexpr int kUsageError = 2;

// "-" is standard input; anything else must be a readable file now, not at the first command.
std::string scriptExists(const std::string& value) {
  // Must come before the file test, which would look for a file named "-".
  if (value == "-") return {};
  std::error_code ec;
  // With an error code the test does not throw: a path that cannot be examined counts as no file,
  // and a directory is refused too.
  if (!std::filesystem::is_regular_file(value, ec)) return "no script file " + value;
  return {};
}

// Refusing an empty folder here lets parseCommandLine read an empty dataDir as "option not given".
std::string notEmpty(const std::string& value) {
  return value.empty() ? std::string("a folder is needed") : std::string();
}

// Two letters, or nothing (a phone with no network country).
std::string countryCode(const std::string& value) {
  if (value.empty()) return {};
  // The casts matter: isalpha is undefined for a negative char, which a byte of a non-ASCII letter
  // can be. "us" and "DE" pass with their case kept; "u1" and "usa" fail.
  if (value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
      std::isalpha(static_cast<unsigned char>(value[1]))) {
    return {};
  }
  return "a country code is two letters (us, de): " + value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CLI::App app{
      "Lantern Letters: a letter-wheel word puzzle through the pages of the Bible.",
      args.empty() ? "lantern-letters" : std::filesystem::path(args.front()).filename().string()};
  app.set_version_flag("--version", std::string("Lantern Letters ") + LANTERN_VERSION);

  // CLI11 keeps references to these variables and writes to them during parse, so they have to
  // outlive that call.
  std::string dataDir;
  std::string seedText;
  Options options;
  app.add_option("--data-dir", dataDir,
                 "Folder for the saved game and the log (default: $XDG_DATA_HOME/lantern-letters "
                 "or ~/.local/share/lantern-letters)")
      ->type_name("DIR")
      ->check(CLI::Validator(notEmpty, ""));
  auto* headless = app.add_flag("--headless", options.headless,
                                "No window and no sound: a fake clock runs as fast as it can");
  app.add_option("--seed", seedText, "Seed of the random generator (default: random, logged)")
      ->type_name("N");
  app.add_option("--script", options.script,
                 "Scenario to play headless, one command per line (\"-\": standard input)")
      ->type_name("FILE")
      ->check(CLI::Validator(scriptExists, ""))
      ->needs(headless);

  // Kept apart from options.configUrl because an empty address is a real choice here and must not
  // look like a missing option.
  std::string configUrl;
  app.add_option("--config-url", configUrl,
                 "Base address of the configuration server (https; \"\" for no download; "
                 "default: " LANTERN_CONFIG_URL ")")
      ->type_name("URL");
  app.add_option("--config-ca", options.configCa,
                 "CA bundle that signs a self-hosted configuration server's certificate")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  std::string country;
  app.add_option("--country", country,
                 "Two-letter country code of the player (default: the locale's territory)")
      ->type_name("CC")
      ->check(CLI::Validator(countryCode, ""));

  // The check runs only on a value that was given, so without the option options.ads stays "",
  // distinct from an explicit "house".
  app.add_option("--ads", options.ads,
                 "What the desktop ad SDK serves: off (nothing fills), house (the game's own house "
                 "ads, the default) or test (as --ads-script says)")
      ->type_name("MODE")
      ->check(CLI::IsMember({"off", "house", "test"}));
  app.add_option("--start", options.start,
                 "The screen to open: Splash (the start-up, the default), Start_0 (the home screen) "
                 "or Game_0 (the level screen, resuming the saved level), the last two right after "
                 "the start-up's bookkeeping")
      ->type_name("SCREEN")
      ->check(CLI::IsMember({"Splash", "Start_0", "Game_0"}));
  app.add_option("--ads-script", options.adsScript,
                 "Fills, failures and latencies of the test ads, one rule a line (with --ads test)")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);

  app.add_option("--assets", options.assets,
                 "Folder of the game's assets, the one holding Resources (default: the installed "
                 "share/lantern-letters beside the program, else the source tree's)")
      ->type_name("DIR");
  // The pointer is kept so that --import can exclude this option; the two cannot be combined, nor
  // either of them with --headless.
  auto* exportOption =
      app.add_option("--export", options.exportFile,
                     "Write every saved value (coins, progress, pages, settings) to FILE as JSON "
                     "with its SHA-256, then stop")
          ->type_name("FILE");
  app.add_option("--import", options.importFile,
                 "Replace the saves with those of an exported FILE (checked first; the current "
                 "saves are backed up in the data folder), then stop")
      ->type_name("FILE")
      ->excludes(exportOption)
      ->excludes(headless);
  exportOption->excludes(headless);
  std::string analytics = "on";
  app.add_option("--analytics", analytics,
                 "on: analytics and attribution events go to analytics.jsonl in the data folder "
                 "(the default); off: they are dropped")
      ->type_name("on|off")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option("--speech-out", options.speechOut,
                 "Write every utterance read aloud to DIR as speech-1.wav, speech-2.wav, ... "
                 "(headless too)")
      ->type_name("DIR");
  app.add_flag("--notifications", options.listNotifications,
               "List the reminders scheduled in the data folder (time, title, text), then stop");

  // Drops the program name; an empty list or a lone name gives no arguments instead of stepping
  // past the end.
  std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
  std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments last-first
  std::ostringstream out, err;
  try {
    app.parse(rest);
    // Asks whether the option was given, not whether its text is empty: an empty seed is an error,
    // while no seed leaves options.seed unset.
    if (app.count("--seed")) {
      // Parsed here rather than by CLI11, which would take "-1" as 2^64-1.
      size_t used = 0;
      bool digits =
          !seedText.empty() && seedText.find_first_not_of("0123456789") == std::string::npos;
      unsigned long long value = 0;
      try {
        // Digits alone can still overflow: 18446744073709551616 makes stoull throw, and the catch
        // turns that into the same message as "12x" gets.
        if (digits) value = std::stoull(seedText, &used);
      } catch (const std::exception&) {
        digits = false;
      }
      if (!digits || used != seedText.size()) {
        // Thrown inside the try, so a bad seed is reported just like CLI11's own errors.
        throw CLI::ValidationError(
            "--seed", "not a whole number from 0 to 18446744073709551615: " + seedText);
      }
      options.seed = value;
    }
  } catch (const CLI::ParseError& e) {
    // options stays empty in this result, which tells the caller to print and stop.
    CommandLine result;
    // Help and version requests also arrive as ParseError, with code 0 and their text in out; real
    // errors write to err.
    result.exitCode = app.exit(e, out, err);
    // CLI11 has a different code for each kind of error; all of them become 2, and 0 is left
    // alone.
    if (result.exitCode != 0) result.exitCode = kUsageError;
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // With --config-url "" the optional holds an empty string, meaning no download; without the
  // option it holds nothing.
  if (app.count("--config-url")) options.configUrl = configUrl;
  if (app.count("--country")) options.country = country;
  options.analytics = analytics == "on";
  // A relative folder is resolved against the current directory now, so a later change of
  // directory cannot move the saves: "saves" run from /tmp becomes /tmp/saves.
  options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::absolute(dataDir);
  CommandLine result;
  result.options = options;
  return result;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  return parseCommandLine(std::vector<std::string>(argv, argv + argc));
}

}  // namespace lantern
