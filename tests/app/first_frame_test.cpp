// "first frame after N ms" times the first frame that shows a screen: frames run while the
// configuration step keeps the screen from opening draw nothing, and do not count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/platform.h"
#include "platform/store/log.h"
#include "platform/ui/screens.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Index of the first log line containing `text`, or -1.
long lineOf(const std::vector<std::string>& lines, const std::string& text) {
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
  return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
}

TEST(FirstFrameLog, TheFirstFrameLoggedIsTheFirstThatShowsAScreen) {
  const fs::path dir = fs::temp_directory_path() / ("first_frame_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const std::string start : {"Game_0", "Start_0"}) {
    SCOPED_TRACE(start);
    Options options;
    options.dataDir = dir / start;
    options.headless = true;
    options.seed = 3;
    options.start = start;
    // A download to wait for: the screen opens only once it has failed, some frames later.
    options.configUrl = "https://config.test/";
    LogCapture log;
    std::string error;
    auto run = GameRun::open(options, &error);
    ASSERT_TRUE(run) << error;
    FakeHttp http;
    platform().http = &http;
    // The download fails in the third frame.
    run->engine().addPhaseHook(Phase::Update, [&] {
      if (run->engine().frameCount() == 3) {
        for (const FakeHttp::Request& r : http.requests) {
          HttpResponse failed;
          failed.error = "unreachable";
          http.complete(r.id, failed);
        }
      }
      http.poll();
    });
    ASSERT_TRUE(run->startGame());
    ASSERT_EQ(run->screens().currentScreen(), start);
    run->frame(1.0 / 60);
    const std::vector<std::string> lines = log.lines();
    const long stepDone = lineOf(lines, "configuration step done");
    const long first = lineOf(lines, "first frame after");
    ASSERT_GE(stepDone, 0);
    ASSERT_GE(first, 0);
    EXPECT_GT(first, stepDone) << "frames before the screen opened showed nothing";
    EXPECT_LT(first, lineOf(lines, "ready after") + 1) << "logged with the screen's first frame";
    run.reset();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern
