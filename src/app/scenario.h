#pragma once
// Scenarios: scripted play for end-to-end tests and for reproducing bugs.
//
//   lantern-letters --headless --script FILE   (or "-" for standard input)
//
// One command per line; '#' starts a comment; words are separated by spaces, and a word with
// spaces (or an empty one) is written in double quotes ("day panl", "", "say \"hi\""). A PATH
// names a view from the current screen's root ("Canvas/day panl/day1"); it may be quoted or, as
// the last words of a command, written plainly with single spaces.
//
// The fake clock runs as fast as it can; a frame is 1/60 s.
//   wait SECONDS | frames N                     run frames (wait rounds up to whole frames;
//                                               at most a day: 86400 s, 5184000 frames)
//   wait screen NAME [SECONDS]                  run frames until screen NAME is up (at most
//                                               SECONDS, 10 by default; fails after)
//   expect screen NAME                          the screen now up is NAME
//   tap PATH | press PATH | drag PATH | release pointer at the centre of the view; one frame each
//                                               (tap is down, frame, up, frame)
//   back | pause | resume                       back key (one frame); app to background / back
//                                               (while paused, time passes but no frames run)
//   setpref KEY int|float|string VALUE | delpref KEY
//   pref KEY                                    prints KEY=VALUE or KEY=<absent>
//   expect pref KEY OP VALUE                    OP: == != < <= > >=
//   expect pref KEY absent|present
//   expect view PATH active|inactive            active: shown (itself and every parent active)
//   expect text PATH == "TEXT"
//   screen | tree [PATH] | screenshot FILE      print the screen name / the view tree / save a PNG
//   memory                                      prints "rss N kB after S game seconds": the
//                                               process's resident set and the frames run so far
//
// The whole script is read and checked before anything runs. The game starts just before the
// first command that needs it (frames, input, views), so preferences set or deleted before that
// are what the game finds at start-up; preference commands keep working after the game quits.
// Exit code: 0 when every expectation held; 1 with "FAIL line N: ..." at the first that did not
// (also a command that needs the game after it quit, or input aimed at an inactive view); 2 for a
// malformed script or a missing view.
//
// Game layers add their own commands ("swipe WORD", "events") with commands().add(...).
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_host.h"

namespace lantern {

class Preferences;

inline constexpr double kScenarioFrameSeconds = 1.0 / 60.0;

struct ScenarioWord {
  std::string text;
  bool quoted = false;
  bool operator==(const ScenarioWord&) const = default;
};

// Splits one line into words. nullopt with *error on an unclosed quote or a bad escape.
std::optional<std::vector<ScenarioWord>> splitScenarioLine(std::string_view line,
                                                           std::string* error);

// A command's words after its name, with helpers for the usual shapes.
struct ScenarioArgs {
  std::vector<ScenarioWord> words;

  std::size_t size() const { return words.size(); }
  const std::string& operator[](std::size_t i) const { return words[i].text; }
  // Words [from, to) joined with single spaces; one quoted word stays as written.
  std::string join(std::size_t from, std::size_t to) const;
  std::string join(std::size_t from = 0) const { return join(from, words.size()); }
};

// What a command did: Fail is an unmet expectation (exit 1), Error a broken script (exit 2).
struct CommandResult {
  enum Kind { Ok, Fail, Error } kind = Ok;
  std::string message;

  static CommandResult ok() { return {}; }
  static CommandResult fail(std::string message) { return {Fail, std::move(message)}; }
  static CommandResult error(std::string message) { return {Error, std::move(message)}; }
};

// What a command runs against.
class ScenarioContext {
 public:
  ScenarioContext(ScenarioHost& host, Preferences& prefs, std::ostream& out)
      : host_(host), prefs_(prefs), out_(out) {}

  ScenarioHost& host() { return host_; }
  Preferences& prefs() { return prefs_; }
  std::ostream& out() { return out_; }

  // Runs n frames, fewer when the game quits on the way (gameQuit() tells).
  CommandResult frames(long long n);
  // The view at path: Error when there is none.
  CommandResult view(const std::string& path, ScenarioView* found);
  // The view at path, for input: Error when missing, Fail when it is not shown.
  CommandResult activeView(const std::string& path, ScenarioView* found);

  // Frames run so far by every command together.
  long long framesRun() const { return framesRun_; }
  bool gameStarted() const { return started_; }
  bool gameQuit() const { return quit_; }
  void markStarted() { started_ = true; }

 private:
  ScenarioHost& host_;
  Preferences& prefs_;
  std::ostream& out_;
  bool started_ = false;
  bool quit_ = false;
  long long framesRun_ = 0;
};

struct ScenarioCommandRule {
  std::string usage;       // "tap PATH", shown when the words do not fit
  bool needsGame = false;  // starts the game first; fails after the game quit
  // Checked for every line before anything runs: an error text, or empty when the words fit.
  std::function<std::string(const ScenarioArgs&)> check;
  std::function<CommandResult(ScenarioContext&, const ScenarioArgs&)> run;
};

// Commands by name. A name may be two words ("expect pref"); the longer match wins.
class ScenarioCommands {
 public:
  void add(std::string name, ScenarioCommandRule rule);
  // The command a line's words name, and how many of the words its name took.
  const ScenarioCommandRule* find(const std::vector<ScenarioWord>& words,
                                  std::size_t* nameWords) const;

 private:
  std::map<std::string, ScenarioCommandRule, std::less<>> rules_;
};

// The commands every scenario has.
void addBuiltinScenarioCommands(ScenarioCommands& commands);

struct ScenarioLine {
  int number = 0;
  std::string name;
  const ScenarioCommandRule* rule = nullptr;
  ScenarioArgs args;
};

// Reads a whole script. nullopt with "line N: ..." in *error on the first malformed line.
std::optional<std::vector<ScenarioLine>> parseScenario(std::string_view text,
                                                       const ScenarioCommands& commands,
                                                       std::string* error);

class ScenarioRunner {
 public:
  // out: what the commands print; err: FAIL lines and script errors.
  ScenarioRunner(ScenarioHost& host, Preferences& prefs, std::ostream& out, std::ostream& err);

  ScenarioCommands& commands() { return commands_; }
  // Parses, then runs; returns the exit code.
  int run(std::string_view scriptText);

 private:
  ScenarioContext context_;
  ScenarioCommands commands_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace lantern
