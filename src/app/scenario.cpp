/*
 * Runs a line-based script against a game host. The whole text is first turned into lines whose
 * commands are looked up and whose words are checked, and only a script that passes completely is
 * executed. Every parsed line points at its rule in the runner's command table, so commands have
 * to be added before run() is called. The commands share one context, which remembers whether the
 * game has started or quit and how many frames have run. The first result that is not Ok ends the
 * run and decides the exit code.
 */
#include "app/scenario.h"

#include <ostream>

#include "platform/store/preferences.h"

namespace lantern {

// Blank and comment-only lines give an empty list, not an error. The quoted flag is kept because a
// quoted word is never taken as part of a command name, and because "" must survive as a word.
std::optional<std::vector<ScenarioWord>> splitScenarioLine(std::string_view line,
                                                           std::string* error) {
  std::vector<ScenarioWord> words;
  std::size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    // This is reached only at the start of a word, so day#1 stays one word while day #1 ends after
    // day.
    if (line[i] == '#') break;
    ScenarioWord word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // The bound is tested before the peek, so a backslash at the very end of the line is an
          // error and not a read past it. An accepted escape is taken literally below, which keeps
          // \" from closing the word.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            *error = "in a quoted word only \\\" and \\\\ are escapes";
            return std::nullopt;
          }
          c = line[i++];
        }
        word.text.push_back(c);
      }
      if (!closed) {
        *error = "unclosed quote";
        return std::nullopt;
      }
      // Without this, "day"1 would silently become two words.
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
        *error = "a quoted word must be followed by a space";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && !isSpace(line[i])) word.text.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

// A range reaching past the last word is cut short, and an empty range gives an empty string.
std::string ScenarioArgs::join(std::size_t from, std::size_t to) const {
  std::string out;
  for (std::size_t i = from; i < to && i < words.size(); ++i) {
    if (i > from) out += ' ';
    out += words[i].text;
  }
  return out;
}

CommandResult ScenarioContext::frames(long long n) {
  // A game that quits part-way simply stops running frames; the next command that needs it fails.
  for (long long i = 0; i < n && !quit_; ++i) {
    // The frame in which the game quits still counts: if the third of five frames returns false,
    // framesRun_ grows by 3. A count of zero or less runs nothing.
    if (!host_.frame(kScenarioFrameSeconds)) quit_ = true;
    ++framesRun_;
  }
  return CommandResult::ok();
}

CommandResult ScenarioContext::view(const std::string& path, ScenarioView* found) {
  auto v = host_.findView(path);
  if (!v) {
    return CommandResult::error("no view \"" + path + "\" on screen " + host_.screenName());
  }
  *found = *v;
  return CommandResult::ok();
}

// A missing view keeps the Error from view(), while a hidden one is a Fail. In the hidden case
// *found has already been filled.
CommandResult ScenarioContext::activeView(const std::string& path, ScenarioView* found) {
  CommandResult r = view(path, found);
  if (r.kind != CommandResult::Ok) return r;
  if (!found->activeInHierarchy) return CommandResult::fail("view \"" + path + "\" is not shown");
  return r;
}

// Adding a name again replaces its rule, so a later layer can override a built-in command.
void ScenarioCommands::add(std::string name, ScenarioCommandRule rule) {
  rules_.insert_or_assign(std::move(name), std::move(rule));
}

// For "expect pref KEY absent" the two-word name is tried first and *nameWords becomes 2; "tap
// day1" finds no such pair and falls back to "tap" with 1. *nameWords is not set when nothing
// matches.
const ScenarioCommandRule* ScenarioCommands::find(const std::vector<ScenarioWord>& words,
                                                  std::size_t* nameWords) const {
  if (words.empty() || words[0].quoted) return nullptr;
  if (words.size() >= 2 && !words[1].quoted) {
    auto it = rules_.find(words[0].text + " " + words[1].text);
    if (it != rules_.end()) {
      *nameWords = 2;
      return &it->second;
    }
  }
  auto it = rules_.find(words[0].text);
  if (it == rules_.end()) return nullptr;
  *nameWords = 1;
  return &it->second;
}

std::optional<std::vector<ScenarioLine>> parseScenario(std::string_view text,
                                                       const ScenarioCommands& commands,
                                                       std::string* error) {
  std::vector<ScenarioLine> lines;
  int number = 0;
  std::size_t pos = 0;
  // Editors on some systems start UTF-8 files with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  // pos steps past the line break each turn, so a text ending in a newline yields one last empty
  // line, which is skipped, and then pos exceeds the size and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    std::string why;
    auto words = splitScenarioLine(raw, &why);
    if (!words) {
      *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    // Skipped lines have already been counted, so the numbers in messages match those in an
    // editor.
    if (words->empty()) continue;
    std::size_t nameWords = 0;
    const ScenarioCommandRule* rule = commands.find(*words, &nameWords);
    if (!rule) {
      *error = "line " + std::to_string(number) + ": unknown command \"" + (*words)[0].text + "\"";
      return std::nullopt;
    }
    ScenarioLine line;
    line.number = number;
    // Points into the map inside commands, so the parsed lines must not outlive it. Adding other
    // commands leaves the pointer valid, as std::map does not move its entries.
    line.rule = rule;
    for (std::size_t i = 0; i < nameWords; ++i) {
      line.name += (i ? " " : "") + (*words)[i].text;
    }
    line.args.words.assign(words->begin() + static_cast<std::ptrdiff_t>(nameWords), words->end());
    if (rule->check) {
      std::string problem = rule->check(line.args);
      if (!problem.empty()) {
        *error =
            "line " + std::to_string(number) + ": " + problem + " (usage: " + rule->usage + ")";
        return std::nullopt;
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

ScenarioRunner::ScenarioRunner(ScenarioHost& host, Preferences& prefs, std::ostream& out,
                               std::ostream& err)
    : context_(host, prefs, out), out_(out), err_(err) {
  addBuiltinScenarioCommands(commands_);
}

int ScenarioRunner::run(std::string_view scriptText) {
  std::string error;
  auto lines = parseScenario(scriptText, commands_, &error);
  if (!lines) {
    err_ << "scenario: " << error << "\n";
    return 2;
  }
  for (const ScenarioLine& line : *lines) {
    CommandResult result;
    // The quit test comes before the start-up below, so a game that has ended is never started
    // again. Commands that do not need the game go on running.
    if (line.rule->needsGame && context_.gameQuit()) {
      result = CommandResult::fail("the game has quit; \"" + line.name + "\" cannot run");
    } else {
      if (line.rule->needsGame && !context_.gameStarted()) {
        // The flag is set before the attempt, so start-up is tried only once for this context.
        context_.markStarted();
        if (!context_.host().startGame()) {
          // Earlier output is flushed before the error is written, which keeps the two in order
          // when both streams go to the same place.
          out_.flush();
          err_ << "scenario: line " << line.number << ": no screen could be opened\n";
          return 2;
        }
      }
      result = line.rule->run(context_, line.args);
    }
    // What a command printed is out before the next one runs, even if the game dies in it.
    out_.flush();
    if (result.kind == CommandResult::Ok) continue;
    if (result.kind == CommandResult::Fail) {
      err_ << "FAIL line " << line.number << ": " << result.message << "\n";
      return 1;
    }
    err_ << "scenario: line " << line.number << ": " << result.message << "\n";
    return 2;
  }
  out_.flush();
  return 0;
}

}  // namespace lantern
