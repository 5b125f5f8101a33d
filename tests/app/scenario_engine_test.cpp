// Scenarios against a real headless run: the start screen, the input system, buttons, the back
// key, app pauses and screenshots.
#include "app/scenario_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/run_game.h"
#include "app/scenario.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

class PauseRecorder : public Component {
 public:
  // Keeps the pauses in the order they arrive, so a test can check both how many there were and
  // which came first.
  void onApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// The start screen with a panel of one button added, and a spot elsewhere to drag to.
class TestHost : public EngineScenarioHost {
 public:
  explicit TestHost(GameRun& run) : EngineScenarioHost(run), run_(run) {}

  // The home screen, whichever screen the game itself opens on.
  bool startGame() override {
    if (!run_.screens().load("Start_0")) {
      ADD_FAILURE() << "no Start_0 screen";
      return false;
    }
    // Scripts name views from the screen root down without the screen's own name, so this button
    // is "panel/ok".
    View& panel = run_.screenRoot().createChild("panel");
    panel.rect().setSizeDelta({1080, 1920});
    View& ok = panel.createChild("ok");
    ok.rect().setAnchoredPosition({200, -300});
    ok.rect().setSizeDelta({300, 120});
    ok.addComponent<Image>();
    ok.addComponent<Button>().onClick.subscribe([this] { ++clicks; });
    // The spot lies 500 units across and 800 units up or down from the button, well beyond its 300
    // by 120 size, so a release here falls outside it.
    View& far = run_.screenRoot().createChild("far");
    far.rect().setAnchoredPosition({-300, 500});
    // Only the parent is switched off. The child keeps its own active flag, which lets the tests
    // tell that flag from being shown on screen.
    View& hidden = panel.createChild("hidden parent");
    hidden.setActive(false);
    hidden.createChild("button").addComponent<Image>();
    // The panel owns the recorder; this pointer is good only while the panel exists.
    pauses = &panel.addComponent<PauseRecorder>();
    run_.input().backKey.subscribe([this] { ++backs; });
    return true;
  }

  GameRun& run_;
  int clicks = 0;
  int backs = 0;
  PauseRecorder* pauses = nullptr;
};

class ScenarioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("scenario_engine_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    Options options;
    options.dataDir = dir_;
    options.headless = true;
    options.seed = 1;
    std::string error;
    run_ = GameRun::open(options, &error);
    ASSERT_TRUE(run_) << error;
    host_ = std::make_unique<TestHost>(*run_);
  }
  void TearDown() override {
    // The host holds a reference to the run, so it goes first.
    host_.reset();
    run_.reset();
    fs::remove_all(dir_);
  }

  // Each call has a new runner and empty output, but the host and its game stay. The click count
  // therefore adds up over the calls of one test.
  int run(const std::string& script) {
    out_.str("");
    err_.str("");
    ScenarioRunner runner(*host_, run_->prefs(), out_, err_);
    return runner.run(script);
  }

  fs::path dir_;
  std::unique_ptr<GameRun> run_;
  std::unique_ptr<TestHost> host_;
  std::ostringstream out_, err_;
};

TEST_F(ScenarioEngineTest, StartScreenIsTheRootOfPaths) {
  EXPECT_EQ(run("screen\nexpect text main/Logo/title == \"Lantern Letters\"\n"
                "expect view main/Logo/title active\nexpect view panel/hidden parent/button inactive\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(), "Start_0\n");
}

TEST_F(ScenarioEngineTest, TapClicksTheButtonUnderThePointer) {
  EXPECT_EQ(run("tap panel/ok\ntap panel/ok\n"), 0) << err_.str();
  EXPECT_EQ(host_->clicks, 2);
  // The view exists but its parent is inactive, so this is a failed step (1) and not a wrong path
  // (2).
  EXPECT_EQ(run("tap panel/hidden parent/button"), 1);
  EXPECT_NE(err_.str().find("is not shown"), std::string::npos);
  EXPECT_EQ(host_->clicks, 2);
}

TEST_F(ScenarioEngineTest, PressDragAwayAndReleaseIsNoClick) {
  EXPECT_EQ(run("press panel/ok\ndrag far\nrelease\n"), 0) << err_.str();
  EXPECT_EQ(host_->clicks, 0);
  EXPECT_EQ(run("press panel/ok\nrelease\n"), 0) << err_.str();
  EXPECT_EQ(host_->clicks, 1);
}

TEST_F(ScenarioEngineTest, BackKeyAndAppPausesReachTheGame) {
  EXPECT_EQ(run("back\npause\nframes 10\nresume\n"), 0) << err_.str();
  EXPECT_EQ(host_->backs, 1);
  EXPECT_EQ(host_->pauses->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(run_->engine().frameCount(), 1u) << "only the back key's frame: none while paused";
  // The back key's frame and the ten paused ones make 11 steps of 1/60 s: the clock moves on
  // during a pause although the engine counts no frame.
  EXPECT_NEAR(run_->engine().clock().now(), 11.0 / 60, 1e-9);
}

TEST_F(ScenarioEngineTest, TreeListsTheScreen) {
  // The tree prints each view's own flag, so the button reads active under an inactive parent,
  // where "expect view" calls it inactive.
  EXPECT_EQ(run("tree panel\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "panel active\n"
            "  ok active\n"
            "  hidden parent inactive\n"
            "    button active\n");
  EXPECT_EQ(run("tree main/Logo/title\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "title active \"Lantern Letters\"\n");
  EXPECT_EQ(run("tree panel/nothing"), 2);
}

TEST_F(ScenarioEngineTest, ScreenshotWritesAPicture) {
  fs::path shot = dir_ / "shots" / "home.png";
  EXPECT_EQ(run("frames 1\nscreenshot " + shot.string() + "\n"), 0) << err_.str();
  std::ifstream in(shot, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file begins with one non-text byte, then these three letters, hence the offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace
}  // namespace lantern
