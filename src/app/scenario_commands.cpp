// The commands every scenario has (see scenario.h for the language).
#include <fmt/format.h>

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <climits>
#include <cmath>
#include <ostream>

#include "app/scenario.h"
#include "platform/core/from_chars.h"
#include "platform/device/process.h"
#include "platform/store/preferences.h"

namespace lantern {

namespace {

// Succeeds only when the whole word is one number: from_chars stops at the first character it
// cannot use, so "12x" fails the end test, and a value too big for 64 bits comes back in ec. A
// leading plus sign or space is refused as well. *out may already be written when the result is
// false ("12x" leaves 12).
bool parseWhole(const std::string& s, long long* out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// The finite test keeps infinities and NaN out, so the range checks and comparisons built on this
// meet ordinary numbers only.
bool parseReal(const std::string& s, double* out) {
  auto [end, ec] = fromChars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(*out);
}

// Reads into 64 bits first, so 2147483648 is seen as out of range and refused instead of wrapping
// to a negative int. *out changes only on success.
bool parseInt32(const std::string& s, int* out) {
  long long v = 0;
  if (!parseWhole(s, &v) || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

bool parseFloat32(const std::string& s, float* out) {
  double v = 0;
  // The cast below is defined only for values within float's range, so 1e39 has to be turned away
  // before it. Values inside the range round to the nearest float.
  if (!parseReal(s, &v) || std::fabs(v) > 3.4028234663852886e38) return false;
  *out = static_cast<float>(v);
  return true;
}

// Writes a string as a script would, so say "hi" becomes "say \"hi\"". A newline turns into \n,
// which keeps a FAIL message on one line.
std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// The last line relies on int, float and string being the only types a value can hold; std::get
// would throw for another. fmt prints the shortest digits that read back as the same float, so
// 0.1f shows as 0.1.
std::string valueText(const Preferences::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
  return std::get<std::string>(v);
}

// Names the type as well as the value, so a FAIL line tells int 5 from string "5".
std::string describe(const Preferences::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return fmt::format("float {}", *f);
  return "string " + quote(std::get<std::string>(v));
}

// An operator added here needs its own branch in compare, which takes whatever it does not
// recognise as >=.
const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};

bool isOp(const std::string& s) {
  for (const char* op : kOps) {
    if (s == op) return true;
  }
  return false;
}

// Callers name T themselves, so both sides are converted to one type before they meet. The
// operator must have passed isOp.
template <class T>
bool compare(const T& a, const std::string& op, const T& b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

// As with the other checks here, an empty result means the words fit; anything else is the error
// text.
std::string noArgs(const ScenarioArgs& a) { return a.size() == 0 ? "" : "takes no words"; }

// Asks for at least one word, not exactly one: a path with spaces may be written plainly, and the
// run function joins its words again.
std::string onePath(const ScenarioArgs& a) { return a.size() >= 1 ? "" : "a view path is needed"; }

// Uses the same parsers as runSetpref, which can therefore ignore their results. Any text will do
// for a string, the empty one included.
std::string checkSetpref(const ScenarioArgs& a) {
  if (a.size() != 3) return "needs a key, a type and a value";
  int i;
  float f;
  if (a[1] == "int") return parseInt32(a[2], &i) ? "" : "not an int: " + quote(a[2]);
  if (a[1] == "float") return parseFloat32(a[2], &f) ? "" : "not a float: " + quote(a[2]);
  if (a[1] == "string") return "";
  return "the type is int, float or string, not " + quote(a[1]);
}

// The word count picks the form: two words ask about presence, three compare. Quoting turns a
// keyword or operator into plain text, so it no longer counts. The wanted value is not checked
// against a type, since the stored type is known only when the command runs.
std::string checkExpectPref(const ScenarioArgs& a) {
  if (a.size() == 2 && !a.words[1].quoted && (a[1] == "absent" || a[1] == "present")) return "";
  if (a.size() == 3 && !a.words[1].quoted && isOp(a[1])) return "";
  return "needs a key and absent, present, or an operator (== != < <= > >=) and a value";
}

// The type found in the store decides how the wanted text is read, so the script never names one.
// A wanted text that is no number, set against a stored number, is an unmet expectation and not a
// script error.
CommandResult runExpectPref(ScenarioContext& ctx, const ScenarioArgs& a) {
  const std::string& key = a[0];
  auto stored = ctx.prefs().get(key);
  if (a.size() == 2) {
    bool wantPresent = a[1] == "present";
    if (stored.has_value() == wantPresent) return CommandResult::ok();
    return CommandResult::fail("expected pref " + key + " " + a[1] + ", it is " +
                               (stored ? "present (" + describe(*stored) + ")" : "absent"));
  }
  const std::string& op = a[1];
  const std::string& want = a[2];
  std::string expectation = "expected pref " + key + " " + op + " " + quote(want);
  // An absent key meets no comparison, not even !=: "expect pref coins != 5" fails when coins was
  // never set.
  if (!stored) return CommandResult::fail(expectation + ", it is absent");
  bool holds = false;
  if (auto* i = std::get_if<int>(&*stored)) {
    long long w;
    double d;
    // Whole numbers are compared as 64-bit integers, so 3000000000 is a fair bound for a stored
    // int. Only a text that is not whole goes on to the real comparison: a stored 3 against ">
    // 2.5" holds as 3.0 > 2.5.
    if (parseWhole(want, &w)) {
      holds = compare<long long>(*i, op, w);
    } else if (parseReal(want, &d)) {
      holds = compare<double>(*i, op, d);
    } else {
      return CommandResult::fail(expectation + ", but it holds " + describe(*stored));
    }
  } else if (auto* f = std::get_if<float>(&*stored)) {
    // The wanted number is rounded to float before comparing. Kept as a double, 0.1 would differ
    // from a stored 0.1f, which is about 0.1000000015, and == would fail.
    float w;
    if (!parseFloat32(want, &w)) {
      return CommandResult::fail(expectation + ", but it holds " + describe(*stored));
    }
    holds = compare<float>(*f, op, w);
  } else {
    // Strings go by character order, not by number: a stored string "10" is less than "9".
    holds = compare<std::string>(std::get<std::string>(*stored), op, want);
  }
  if (holds) return CommandResult::ok();
  return CommandResult::fail(expectation + ", it is " + describe(*stored));
}

// "expect view PATH active|inactive": the state is the last word, the path all before it.
std::string checkExpectView(const ScenarioArgs& a) {
  // A quoted "active" is taken as part of a path, so it cannot serve as the state.
  if (a.size() >= 2 && !a.words.back().quoted &&
      (a.words.back().text == "active" || a.words.back().text == "inactive")) {
    return "";
  }
  return "needs a view path and active or inactive";
}

CommandResult runExpectView(ScenarioContext& ctx, const ScenarioArgs& a) {
  // The check has made sure of two words or more, so at least one is left for the path. In
  // "Canvas/day panl/day1 active" the first two words join to "Canvas/day panl/day1".
  std::string path = a.join(0, a.size() - 1);
  ScenarioView v;
  // A missing view is returned as it came from the lookup, so it does not pass as inactive.
  if (auto r = ctx.view(path, &v); r.kind != CommandResult::Ok) return r;
  bool wantActive = a.words.back().text == "active";
  if (v.activeInHierarchy == wantActive) return CommandResult::ok();
  // A view that is active itself but not shown must have an inactive parent, and the message says
  // so to point the search upwards.
  std::string state = v.activeInHierarchy ? "active"
                      : v.activeSelf      ? "inactive (a parent is inactive)"
                                          : "inactive";
  return CommandResult::fail("expected view " + quote(path) + " " + a.words.back().text +
                             ", it is " + state);
}

// "expect text PATH == TEXT": the operator is the next-to-last word.
std::string checkExpectText(const ScenarioArgs& a) {
  std::size_t n = a.size();
  // The length test comes first because n - 2 would wrap round for a shorter line. The text has to
  // be a single word, so one with spaces needs quotes: in "a/b == Day one" the next-to-last word
  // is Day, and the line is refused.
  if (n >= 3 && !a.words[n - 2].quoted && a[n - 2] == "==") return "";
  return "needs a view path, == and the text";
}

CommandResult runExpectText(ScenarioContext& ctx, const ScenarioArgs& a) {
  std::string path = a.join(0, a.size() - 2);
  const std::string& want = a.words.back().text;
  ScenarioView v;
  if (auto r = ctx.view(path, &v); r.kind != CommandResult::Ok) return r;
  // Having no text at all is an error in the script (exit 2), while a different text is a failed
  // expectation (exit 1). An empty text still counts as text and can be matched with "".
  if (!v.text) return CommandResult::error("view " + quote(path) + " has no text");
  if (*v.text == want) return CommandResult::ok();
  return CommandResult::fail("expected text of " + quote(path) + " == " + quote(want) + ", it is " +
                             quote(*v.text));
}

CommandResult runTree(ScenarioContext& ctx, const ScenarioArgs& a) {
  std::string path = a.join();
  auto lines = ctx.host().tree(path);
  if (lines.empty()) {
    return CommandResult::error("no view " + quote(path) + " on screen " + ctx.host().screenName());
  }
  for (const auto& line : lines) {
    // Two spaces for each level: a view at depth 2 starts in the fifth column.
    ctx.out() << std::string(static_cast<std::size_t>(line.depth) * 2, ' ') << line.name << ' '
              << (line.activeSelf ? "active" : "inactive");
    if (line.text) ctx.out() << ' ' << quote(*line.text);
    ctx.out() << '\n';
  }
  return CommandResult::ok();
}

enum class Pointer { Press, Drag };

// Shared by tap, press and drag. The view must be shown, and its centre is read at this moment, so
// a view that moves later is not followed. The host hands input to the game on the next frame,
// hence the one frame at the end. Nothing here lifts the pointer.
CommandResult pointerAt(ScenarioContext& ctx, const ScenarioArgs& a, Pointer kind) {
  ScenarioView v;
  if (auto r = ctx.activeView(a.join(), &v); r.kind != CommandResult::Ok) return r;
  if (kind == Pointer::Press) {
    ctx.host().pointerDown(v.centre);
  } else {
    ctx.host().pointerMove(v.centre);
  }
  return ctx.frames(1);
}

// A day of game time is far more than any scenario needs; beyond it a wait is a typing slip
// (1e300 seconds is no number of frames at all).
constexpr double kMaxWaitSeconds = 86400;

std::string checkWait(const ScenarioArgs& a) {
  double s;
  if (a.size() == 1 && parseReal(a[0], &s) && s >= 0 && s <= kMaxWaitSeconds) return "";
  return "needs a number of seconds, from 0 to 86400";
}

// "wait 0.01" is 0.6 of a frame and runs one; "wait 0.1" runs six; "wait 0" runs none. The check
// has already accepted the number, and its limit of a day keeps the cast to a whole number in
// range.
CommandResult runWait(ScenarioContext& ctx, const ScenarioArgs& a) {
  double s = 0;
  parseReal(a[0], &s);
  // Whole frames, rounding up, with slack for 0.1 * 60 = 6.0000000001.
  return ctx.frames(static_cast<long long>(std::ceil(s / kScenarioFrameSeconds - 1e-6)));
}

std::string checkFrames(const ScenarioArgs& a) {
  long long n;
  if (a.size() == 1 && parseWhole(a[0], &n) && n >= 0 && n <= kMaxWaitSeconds * 60) return "";
  return "needs a whole number of frames, from 0 to 5184000 (a day)";
}

CommandResult runFrames(ScenarioContext& ctx, const ScenarioArgs& a) {
  long long n = 0;
  parseWhole(a[0], &n);
  return ctx.frames(n);
}

// The down and the up each get a frame of their own, so the game sees them as separate events. The
// view is looked up once, and the release goes ahead even if the first frame made it disappear.
CommandResult runTap(ScenarioContext& ctx, const ScenarioArgs& a) {
  CommandResult r = pointerAt(ctx, a, Pointer::Press);
  // Frames cut short by a quit are told by gameQuit(), so it is asked as well as the result before
  // more input is sent.
  if (r.kind != CommandResult::Ok || ctx.gameQuit()) return r;
  ctx.host().pointerUp();
  return ctx.frames(1);
}

CommandResult runPress(ScenarioContext& ctx, const ScenarioArgs& a) {
  return pointerAt(ctx, a, Pointer::Press);
}

CommandResult runDrag(ScenarioContext& ctx, const ScenarioArgs& a) {
  return pointerAt(ctx, a, Pointer::Drag);
}

CommandResult runRelease(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.host().pointerUp();
  return ctx.frames(1);
}

CommandResult runBack(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.host().backKey();
  return ctx.frames(1);
}

// Runs no frame, unlike back; a wait that follows is what lets time pass.
CommandResult runPause(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.host().pauseApp(true);
  return CommandResult::ok();
}

CommandResult runResume(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.host().pauseApp(false);
  return CommandResult::ok();
}

CommandResult runSetpref(ScenarioContext& ctx, const ScenarioArgs& a) {
  bool ok = false;
  if (a[1] == "int") {
    int v = 0;
    parseInt32(a[2], &v);
    ok = ctx.prefs().setInt(a[0], v);
  } else if (a[1] == "float") {
    float v = 0;
    parseFloat32(a[2], &v);
    ok = ctx.prefs().setFloat(a[0], v);
  } else {
    // Only "string" can get here, as checkSetpref refuses other type names.
    ok = ctx.prefs().setString(a[0], a[2]);
  }
  if (ok) return CommandResult::ok();
  return CommandResult::fail("the store could not save " + a[0] + " (see the log)");
}

std::string checkOneKey(const ScenarioArgs& a) { return a.size() == 1 ? "" : "needs one key"; }

CommandResult runDelpref(ScenarioContext& ctx, const ScenarioArgs& a) {
  if (ctx.prefs().deleteKey(a[0])) return CommandResult::ok();
  return CommandResult::fail("the store could not delete " + a[0] + " (see the log)");
}

// An absent key is printed, not failed. The type is not shown: int 5 and string "5" both print as
// KEY=5.
CommandResult runPref(ScenarioContext& ctx, const ScenarioArgs& a) {
  auto v = ctx.prefs().get(a[0]);
  ctx.out() << a[0] << '=' << (v ? valueText(*v) : "<absent>") << '\n';
  return CommandResult::ok();
}

// Refuses every line that reaches it, so the script stops at the check and the command needs no
// run function.
std::string checkExpectWhat(const ScenarioArgs&) { return "expect what? pref, view or text"; }

std::string checkScreenName(const ScenarioArgs& a) {
  double s;
  if (a.size() == 1 || (a.size() == 2 && parseReal(a[1], &s) && s >= 0 && s <= kMaxWaitSeconds)) {
    return "";
  }
  return "needs a screen name, and for wait at most a number of seconds (default 10)";
}

// Runs frames until the named screen is up, at most the given seconds.
CommandResult runWaitScreen(ScenarioContext& ctx, const ScenarioArgs& a) {
  double limit = 10;
  if (a.size() == 2) parseReal(a[1], &limit);
  // Rounded as in runWait; the default of 10 seconds gives 600 frames.
  const auto frames = static_cast<long long>(std::ceil(limit / kScenarioFrameSeconds - 1e-6));
  // The name is tested once more than frames are run: before the first and after each one. A limit
  // of 0 thus looks once and runs nothing.
  for (long long i = 0; i <= frames; ++i) {
    if (ctx.host().screenName() == a[0]) return CommandResult::ok();
    if (i == frames) break;
    CommandResult r = ctx.frames(1);
    if (r.kind != CommandResult::Ok) return r;
    // No more frames will run after a quit, so the wait ends early as a failure.
    if (ctx.gameQuit()) break;
  }
  return CommandResult::fail(fmt::format("screen {} not up within {} s (the screen is {})", a[0],
                                         limit, ctx.host().screenName()));
}

CommandResult runExpectScreen(ScenarioContext& ctx, const ScenarioArgs& a) {
  const std::string now = ctx.host().screenName();
  if (now == a[0]) return CommandResult::ok();
  return CommandResult::fail("expected screen " + a[0] + ", the screen is " + now);
}

CommandResult runScreen(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.out() << ctx.host().screenName() << '\n';
  return CommandResult::ok();
}

// Whole kilobytes, so a long run's log lines up in a column.
CommandResult runMemory(ScenarioContext& ctx, const ScenarioArgs&) {
  ctx.out() << fmt::format("rss {} kB after {:.1f} game seconds\n", residentBytes() / 1024,
                           static_cast<double>(ctx.framesRun()) * kScenarioFrameSeconds);
  // Flushed at once, so the figure is out even if the process dies later in a long run.
  ctx.out().flush();
  return CommandResult::ok();
}

std::string checkFile(const ScenarioArgs& a) { return a.size() >= 1 ? "" : "needs a file"; }

// The process ends as a phone's system would end it: no clean-up, no last save. Tests of what a
// kill leaves in the store aim it at a moment of play.
CommandResult runKill(ScenarioContext& ctx, const ScenarioArgs&) {
  // SIGKILL cannot be caught, so no exit handler would write out what is still buffered. Both the
  // C++ stream and the C streams are emptied first, or earlier output could be lost.
  ctx.out().flush();
  std::fflush(nullptr);
  ::raise(SIGKILL);
  // Reached only if the signal could not be raised.
  return CommandResult::fail("still running after SIGKILL");
}

CommandResult runScreenshot(ScenarioContext& ctx, const ScenarioArgs& a) {
  std::string error;
  if (ctx.host().screenshot(a.join(), &error)) return CommandResult::ok();
  return CommandResult::fail("screenshot " + a.join() + ": " + error);
}

}  // namespace

// Row order does not matter, because the lookup prefers the longer name: "wait screen" wins over
// "wait" wherever it stands.
void addBuiltinScenarioCommands(ScenarioCommands& commands) {
  // name, usage, needs the game, check, run
  struct Row {
    const char* name;
    const char* usage;
    bool needsGame;
    std::string (*check)(const ScenarioArgs&);
    CommandResult (*run)(ScenarioContext&, const ScenarioArgs&);
  };
  // Commands marked false leave the game unstarted, which lets a script prepare preferences before
  // start-up. tree has no check because its path is optional and may run over several words.
  const Row rows[] = {
      {"wait", "wait SECONDS", true, checkWait, runWait},
      {"frames", "frames N", true, checkFrames, runFrames},
      {"wait screen", "wait screen NAME [SECONDS]", true, checkScreenName, runWaitScreen},
      {"tap", "tap PATH", true, onePath, runTap},
      {"press", "press PATH", true, onePath, runPress},
      {"drag", "drag PATH", true, onePath, runDrag},
      {"release", "release", true, noArgs, runRelease},
      {"back", "back", true, noArgs, runBack},
      {"pause", "pause", true, noArgs, runPause},
      {"resume", "resume", true, noArgs, runResume},
      {"setpref", "setpref KEY int|float|string VALUE", false, checkSetpref, runSetpref},
      {"delpref", "delpref KEY", false, checkOneKey, runDelpref},
      {"pref", "pref KEY", false, checkOneKey, runPref},
      {"expect pref", "expect pref KEY OP VALUE | expect pref KEY absent|present", false,
       checkExpectPref, runExpectPref},
      {"expect view", "expect view PATH active|inactive", true, checkExpectView, runExpectView},
      {"expect text", "expect text PATH == \"TEXT\"", true, checkExpectText, runExpectText},
      {"expect screen", "expect screen NAME", true, checkScreenName, runExpectScreen},
      // Only reached when the word after "expect" names none of the above.
      {"expect", "expect pref|view|text|screen ...", false, checkExpectWhat, nullptr},
      {"screen", "screen", true, noArgs, runScreen},
      {"tree", "tree [PATH]", true, nullptr, runTree},
      {"memory", "memory", false, noArgs, runMemory},
      {"screenshot", "screenshot FILE", true, checkFile, runScreenshot},
      {"kill", "kill", false, noArgs, runKill},
  };
  for (const Row& row : rows) {
    ScenarioCommandRule rule{row.usage, row.needsGame, nullptr, nullptr};
    if (row.check) rule.check = row.check;
    if (row.run) rule.run = row.run;
    commands.add(row.name, std::move(rule));
  }
}

}  // namespace lantern
