/*
 * Runs short scripts through the scenario runner against a fake game and in-memory preferences,
 * then checks the exit code, the printed text and the calls the game received. The fixture's run()
 * gives each script a new runner, while the fake host and the preferences last for the whole test,
 * so recorded events and frame counts carry over from one script to the next. The exit codes
 * follow one scheme: 0 when the script held, 1 when an expectation or a step failed, 2 when the
 * script was malformed or named something that is not there.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/store/preferences.h"

namespace lantern {
namespace {

// A game made of a few named views; it writes down everything the scenario does to it.
class FakeHost : public ScenarioHost {
 public:
  // The host reads the same preferences the runner writes, which is how a test sees what was
  // stored at the moment the game started.
  explicit FakeHost(Preferences& prefs) : prefs_(prefs) {}

  bool startGame() override {
    // The -1 stands for a key that is not set, so the entry also tells whether a setpref ran
    // before the start.
    events.push_back("start TotalCoin=" + std::to_string(prefs_.getInt("TotalCoin", -1)));
    return screenOpens;
  }
  bool frame(double seconds) override {
    ++frameCount;
    lastStep = seconds;
    // Frames in a row fold into one entry: three of them leave "frame x3", not three lines. An
    // event of another kind in between makes the next frame begin again at x1.
    if (!events.empty() && events.back().rfind("frame", 0) == 0) {
      events.back() = "frame x" + std::to_string(++framesInARow);
    } else {
      framesInARow = 1;
      events.push_back("frame x1");
    }
    // The frame that reaches quitAtFrame is itself counted and answers false. With 2, the first
    // frame answers true and the second ends the game.
    return quitAtFrame < 0 || frameCount < quitAtFrame;
  }
  std::optional<ScenarioView> findView(std::string_view path) override {
    auto it = views.find(std::string(path));
    if (it == views.end()) return std::nullopt;
    return it->second;
  }
  std::vector<ScenarioTreeLine> tree(std::string_view path) override {
    // An empty path means the whole screen. An unknown path gives an empty list, which the runner
    // turns into exit code 2.
    if (!path.empty() && !views.count(std::string(path))) return {};
    // Each line is depth, name, active flag and text, where nullopt means the view has no text at
    // all. The quotes inside the last text are there to test their escaping in the output.
    return {{0, "Start_0", true, std::nullopt},
            {1, "Canvas", true, std::nullopt},
            {2, "play button", false, std::string("Play \"now\"")}};
  }
  std::string screenName() override { return "Start_0"; }
  void pointerDown(Vec2 p) override { events.push_back(fmtPoint("down", p)); }
  void pointerMove(Vec2 p) override { events.push_back(fmtPoint("move", p)); }
  void pointerUp() override { events.push_back("up"); }
  void backKey() override { events.push_back("back"); }
  void keyPress(const KeyPress&) override { events.push_back("key"); }
  void pauseApp(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  bool screenshot(const std::filesystem::path& file, std::string* error) override {
    // The attempt is recorded before the result is chosen, so a failed screenshot shows up in the
    // events too.
    events.push_back("screenshot " + file.string());
    if (file.string() == "/unwritable.png") {
      *error = "permission denied";
      return false;
    }
    return true;
  }

  // The cast drops the fraction, which loses nothing for the whole-number centres used in these
  // tests.
  static std::string fmtPoint(const char* what, Vec2 p) {
    return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y));
  }

  std::map<std::string, ScenarioView> views;
  std::vector<std::string> events;
  int frameCount = 0;
  int framesInARow = 0;
  // A negative number means the game does not quit.
  int quitAtFrame = -1;
  double lastStep = 0;
  bool screenOpens = true;  // what startGame answers

 private:
  Preferences& prefs_;
};

class ScenarioTest : public ::testing::Test {
 protected:
  ScenarioTest() : prefs_(Preferences::inMemory()), host_(*prefs_) {
    // The first flag is the view's own, the second whether it is active with its parents counted;
    // "under hidden" differs in the two. Then come the text, where "" is an empty text and nullopt
    // is none, and the centre a pointer aims at.
    host_.views["Canvas/play button"] = {true, true, std::string("Play"), {0, -300}};
    host_.views["Canvas/day panl/day1"] = {true, true, std::nullopt, {-200, 100}};
    host_.views["Canvas/hidden"] = {false, false, std::string(""), {0, 0}};
    host_.views["Canvas/under hidden"] = {true, false, std::nullopt, {0, 0}};
  }

  int run(const std::string& script) {
    out_.str("");
    err_.str("");
    ScenarioRunner runner(host_, *prefs_, out_, err_);
    return runner.run(script);
  }

  // Must stay declared before host_, which is built from a reference to it.
  std::unique_ptr<Preferences> prefs_;
  FakeHost host_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST(ScenarioLineTest, SplitsWordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<ScenarioWord> words;
  } cases[] = {
      {"tap Canvas/play", {{"tap", false}, {"Canvas/play", false}}},
      {"  tap \"day panl/day1\"  # the first day", {{"tap", false}, {"day panl/day1", true}}},
      {"setpref name string \"\"", {{"setpref"}, {"name"}, {"string"}, {"", true}}},
      {"x \"say \\\"hi\\\" \\\\\"", {{"x"}, {"say \"hi\" \\", true}}},
      {"# only a comment", {}},
      {"a#b", {{"a#b"}}},
      {"\t\r", {}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto words = splitScenarioLine(c.line, &error);
    ASSERT_TRUE(words) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  // In turn: a quote left open, a backslash before a letter that is no known escape, and text
  // stuck to a closing quote.
  for (const char* bad : {"tap \"open", "x \"a\\n\"", "x \"a\"b"}) {
    std::string error;
    EXPECT_FALSE(splitScenarioLine(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ScenarioTest, AGameWhoseScreenDidNotOpenExitsTwoAtTheFirstCommandThatNeedsIt) {
  host_.screenOpens = false;
  EXPECT_EQ(run("setpref TotalCoin int 5\nframes 3\nexpect pref TotalCoin == 5\n"), 2);
  EXPECT_EQ(err_.str(), "scenario: line 2: no screen could be opened\n");
  EXPECT_EQ(host_.frameCount, 0) << "nothing is played against no screen";
}

TEST_F(ScenarioTest, MalformedScriptExitsTwoBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"setpref a int 1\nfly away", "line 2: unknown command \"fly\""},
      {"setpref a long 1", "line 1: the type is int, float or string"},
      {"setpref a int 1.5", "line 1: not an int: \"1.5\""},
      {"setpref a int 99999999999", "line 1: not an int"},
      {"setpref a float abc", "line 1: not a float"},
      {"setpref a string two words", "line 1: needs a key, a type and a value"},
      {"wait -1", "line 1: needs a number of seconds"},
      {"wait 1e300", "line 1: needs a number of seconds, from 0 to 86400"},
      {"wait 86400.5", "line 1: needs a number of seconds, from 0 to 86400"},
      {"wait inf", "line 1: needs a number of seconds"},
      {"frames 2.5", "line 1: needs a whole number of frames"},
      {"frames 5184001", "line 1: needs a whole number of frames, from 0 to 5184000"},
      {"expect pref a ~= 3", "line 1: needs a key and absent, present"},
      {"expect view Canvas/play", "line 1: needs a view path and active or inactive"},
      {"expect text Canvas/play Play", "line 1: needs a view path, == and the text"},
      {"expect nothing", "line 1: expect what?"},
      {"\n\ntap \"unclosed", "line 3: unclosed quote"},
      {"tap", "line 1: a view path is needed (usage: tap PATH)"},
      {"back now", "line 1: takes no words"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.script << " -> " << err_.str();
    // Events are not cleared between cases, so a single stray start would fail this case and those
    // after it.
    EXPECT_TRUE(host_.events.empty()) << c.script;
    EXPECT_FALSE(prefs_->hasKey("a")) << c.script;
  }
}

TEST_F(ScenarioTest, PrefsBeforeTheFirstFrameAreThereWhenTheGameStarts) {
  EXPECT_EQ(run("# a player with coins\n"
                "setpref TotalCoin int 50\n"
                "delpref NowLevel\n"
                "frames 2\n"
                "setpref TotalCoin int 7\n"
                "frames 1\n"),
            0)
      << err_.str();
  // The start saw 50, the value stored before the first frame. The later setpref leaves no event,
  // so the 2 and 1 frames around it join into x3.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"start TotalCoin=50", "frame x3"}));
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 7);
  EXPECT_DOUBLE_EQ(host_.lastStep, 1.0 / 60.0);
}

TEST_F(ScenarioTest, ByteOrderMarkAndWindowsLineEndsAreFine) {
  // Three bytes of UTF-8 byte order mark stand before the first command; left in place they would
  // become part of its name. The \r at each line end must not end up in the last word either.
  EXPECT_EQ(run("\xEF\xBB\xBFsetpref a int 1\r\npref a\r\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "a=1\n");
}

TEST_F(ScenarioTest, ScriptOfPreferencesAloneNeverStartsTheGame) {
  // The game starts only when a command first needs it, and none of these three does.
  EXPECT_EQ(run("setpref a float 0.5\npref a\nexpect pref a == 0.5\n"), 0) << err_.str();
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(ScenarioTest, PrefPrintsEachTypeAndAbsence) {
  prefs_->setInt("TotalCoin", 1250);
  // The float nearest 0.1 is slightly above it, and printing it with the digits of a double would
  // show that. The output has to be the short "0.1".
  prefs_->setFloat("volume", 0.1f);
  prefs_->setString("EnglishFinishWord", "GOD,LIGHT,;");
  prefs_->setString("with space", "");
  // A missing key is printed and not treated as an error, so the script still exits 0. An empty
  // string prints nothing after the =, which keeps it apart from <absent>.
  EXPECT_EQ(run("pref TotalCoin\npref volume\npref EnglishFinishWord\npref \"with space\"\n"
                "pref Missing\n"),
            0);
  EXPECT_EQ(
      out_.str(),
      "TotalCoin=1250\nvolume=0.1\nEnglishFinishWord=GOD,LIGHT,;\nwith space=\nMissing=<absent>\n");
}

TEST_F(ScenarioTest, ExpectPrefComparesByTheStoredType) {
  prefs_->setInt("coins", 40);
  prefs_->setFloat("volume", 0.75f);
  prefs_->setString("lang", "English");
  prefs_->setString("empty", "");
  // Stored numbers compare as numbers, and the expected value is not cut down to an int: 40 < 40.5
  // holds. A word that is no number, such as "forty", makes the expectation fail without being a
  // script error. Strings compare by character with case counting, so "English" comes before
  // "French" and differs from "english". A missing key equals nothing, not even 0.
  struct Case {
    const char* line;
    bool holds;
  } cases[] = {
      {"expect pref coins == 40", true},      {"expect pref coins != 40", false},
      {"expect pref coins >= 40", true},      {"expect pref coins > 40", false},
      {"expect pref coins < 40.5", true},     {"expect pref coins <= 39", false},
      {"expect pref coins == forty", false},  {"expect pref volume == 0.75", true},
      {"expect pref volume < 0.5", false},    {"expect pref volume > 0.7", true},
      {"expect pref lang == English", true},  {"expect pref lang < French", true},
      {"expect pref lang == english", false}, {"expect pref empty == \"\"", true},
      {"expect pref coins present", true},    {"expect pref coins absent", false},
      {"expect pref nothing absent", true},   {"expect pref nothing present", false},
      {"expect pref nothing == 0", false},
  };
  for (const auto& c : cases) {
    // The line under test sits between two prints. If it fails, only the first may appear, which
    // shows that the script stopped there.
    int code = run(std::string("pref coins\n") + c.line + "\npref lang\n");
    EXPECT_EQ(code, c.holds ? 0 : 1) << c.line << " -> " << err_.str();
    if (!c.holds) {
      EXPECT_EQ(err_.str().rfind("FAIL line 2: expected pref ", 0), 0u) << err_.str();
      EXPECT_EQ(out_.str(), "coins=40\n") << "stops at the first unmet expectation";
    }
  }
  run("expect pref coins > 100");
  EXPECT_EQ(err_.str(), "FAIL line 1: expected pref coins > \"100\", it is int 40\n");
}

TEST_F(ScenarioTest, ExpectViewAndTextFollowTheScreen) {
  // A view that is there but in another state gives 1; a path with no view, or a view with no
  // text, gives 2. An empty text still counts as text, so Canvas/hidden can be compared with "".
  // Paths with spaces work with or without quotes.
  struct Case {
    const char* line;
    int code;
    const char* message;
  } cases[] = {
      {"expect view Canvas/play button active", 0, ""},
      {"expect view \"Canvas/day panl/day1\" active", 0, ""},
      {"expect view Canvas/hidden inactive", 0, ""},
      {"expect view Canvas/under hidden active", 1, "it is inactive (a parent is inactive)"},
      {"expect view Canvas/play button inactive", 1, "it is active"},
      {"expect view Canvas/nope active", 2, "no view \"Canvas/nope\" on screen Start_0"},
      {"expect text Canvas/play button == Play", 0, ""},
      {"expect text Canvas/hidden == \"\"", 0, ""},
      {"expect text Canvas/play button == \"Play now\"", 1, "it is \"Play\""},
      {"expect text Canvas/day panl/day1 == x", 2, "has no text"},
      {"expect text Canvas/nope == x", 2, "no view"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), c.code) << c.line << " -> " << err_.str();
    // An empty message is found in any string, so the cases that hold pass here and are judged by
    // their code alone.
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.line << " -> " << err_.str();
  }
}

TEST_F(ScenarioTest, PointerCommandsAimAtTheViewCentreAndRunAFrameEach) {
  EXPECT_EQ(run("tap Canvas/play button\n"
                "press \"Canvas/day panl/day1\"\n"
                "drag Canvas/play button\n"
                "release\n"
                "back\n"
                "pause\n"
                "resume\n"),
            0)
      << err_.str();
  // A tap is a press and a release with a frame after each, so the game gets to see the button
  // held down. Press, drag, release and back take one frame each, while pause and resume take
  // none. The start shows -1 because nothing stored TotalCoin.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"start TotalCoin=-1", "down 0,-300", "frame x1",
                                                    "up", "frame x1", "down -200,100", "frame x1",
                                                    "move 0,-300", "frame x1", "up", "frame x1",
                                                    "back", "frame x1", "pause", "resume"}));
}

TEST_F(ScenarioTest, InputAtAHiddenViewFailsAndAtAMissingOneIsAnError) {
  EXPECT_EQ(run("tap Canvas/hidden"), 1);
  EXPECT_EQ(err_.str(), "FAIL line 1: view \"Canvas/hidden\" is not shown\n");
  EXPECT_EQ(run("frames 1\ndrag Canvas/gone"), 2);
  EXPECT_EQ(err_.str(), "scenario: line 2: no view \"Canvas/gone\" on screen Start_0\n");
}

TEST_F(ScenarioTest, WaitRunsWholeFramesRoundingUp) {
  // A wait is seconds times 60, rounded up: 0.001 s is 0.06 of a frame and still runs 1, while 0.1
  // s is exactly 6 and must not become 7 through floating-point error. The last case adds up over
  // two lines, 120 + 1.
  struct Case {
    const char* script;
    int frames;
  } cases[] = {{"wait 0.5", 30},         {"wait 0.1", 6}, {"wait 0", 0},
               {"wait 0.001", 1},        {"frames 3", 3}, {"frames 0", 0},
               {"wait 2\nframes 1", 121}};
  for (const auto& c : cases) {
    // The host counts across runs, so each case starts again from zero.
    host_.frameCount = 0;
    EXPECT_EQ(run(c.script), 0) << c.script;
    EXPECT_EQ(host_.frameCount, c.frames) << c.script;
  }
}

TEST_F(ScenarioTest, AfterTheGameQuitsOnlyPreferenceCommandsRun) {
  host_.quitAtFrame = 2;
  prefs_->setInt("coins", 3);
  // The wait asks for 60 frames and the game quits at the second. The wait itself does not fail,
  // the two preference commands still work, and the tap is the first line that needs a running
  // game.
  EXPECT_EQ(run("wait 1\nexpect pref coins == 3\npref coins\ntap Canvas/play button\n"), 1);
  EXPECT_EQ(host_.frameCount, 2) << "no frames after the quit";
  EXPECT_EQ(out_.str(), "coins=3\n");
  EXPECT_EQ(err_.str(), "FAIL line 4: the game has quit; \"tap\" cannot run\n");
  host_.quitAtFrame = -1;
}

TEST_F(ScenarioTest, ScreenTreeAndScreenshotPrintOrSave) {
  // The file name holds a space and no quotes, so the rest of the line has to be taken as one
  // path.
  EXPECT_EQ(run("screen\ntree\nscreenshot shots/home page.png\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "Start_0\n"
            "Start_0 active\n"
            "  Canvas active\n"
            "    play button inactive \"Play \\\"now\\\"\"\n");
  EXPECT_EQ(host_.events.back(), "screenshot shots/home page.png");
  // An unknown view is an error in the script (2), while a picture that cannot be saved is a
  // failed step (1) that passes on the host's reason.
  EXPECT_EQ(run("tree Canvas/nothing"), 2);
  EXPECT_EQ(run("screenshot /unwritable.png"), 1);
  EXPECT_NE(err_.str().find("permission denied"), std::string::npos);
}

TEST_F(ScenarioTest, GameLayersRegisterTheirOwnCommands) {
  std::ostringstream out, err;
  // Built here and not through run(), because the commands must be added to the very runner that
  // executes the script.
  ScenarioRunner runner(host_, *prefs_, out, err);
  std::vector<std::string> swiped;
  // The first function checks the words: an empty string accepts them, any other is the complaint.
  // The second carries the command out, here by noting the word and running one frame.
  runner.commands().add("swipe", {"swipe WORD", true,
                                  [](const ScenarioArgs& a) {
                                    return a.size() == 1 ? std::string() : std::string("one word");
                                  },
                                  [&](ScenarioContext& ctx, const ScenarioArgs& a) {
                                    swiped.push_back(a[0]);
                                    return ctx.frames(1);
                                  }});
  runner.commands().add("expect events", {"expect events N", false, nullptr,
                                          [](ScenarioContext&, const ScenarioArgs& a) {
                                            return CommandResult::fail("events " + a.join());
                                          }});
  EXPECT_EQ(runner.run("swipe LIGHT\nswipe GOD\nexpect events 2 of them"), 1);
  EXPECT_EQ(swiped, (std::vector<std::string>{"LIGHT", "GOD"}));
  EXPECT_EQ(err.str(), "FAIL line 3: events 2 of them\n");
  EXPECT_EQ(host_.events.front(), "start TotalCoin=-1");
}

}  // namespace
}  // namespace lantern
