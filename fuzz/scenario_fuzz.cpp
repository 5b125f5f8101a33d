// Scenario scripts: any text as a script, read and checked, then run against a stand-in game
// in which every view exists, is shown and has a text. A broken script must end with exit code 2,
// never crash or run without end.
#include <sstream>

#include "app/play_commands.h"
#include "app/scenario.h"
#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"

using namespace lantern;

namespace {

class StandInHost : public ScenarioHost {
 public:
  bool startGame() override { return true; }
  bool frame(double) override { return ++frames_ < 1'000'000'000; }
  std::optional<ScenarioView> findView(std::string_view path) override {
    if (path.empty()) return std::nullopt;
    return ScenarioView{true, true, std::string(path.substr(0, 8)), {0, 0}};
  }
  std::vector<ScenarioTreeLine> tree(std::string_view) override { return {{0, "Start_0", true, std::nullopt}}; }
  std::string screenName() override { return "Start_0"; }
  void pointerDown(Vec2) override {}
  void pointerMove(Vec2) override {}
  void pointerUp() override {}
  void backKey() override {}
  void keyPress(const KeyPress&) override {}
  void pauseApp(bool) override {}
  bool screenshot(const std::filesystem::path&, std::string* error) override {
    *error = "no screen";
    return false;
  }

 private:
  long long frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Engine::resetStatics();
  platform() = Platform{};
  platform().prefs = prefs.get();
  StandInHost host;
  std::ostringstream out, err;
  ScenarioRunner runner(host, *prefs, out, err);
  addPlayScenarioCommands(runner.commands());
  // "kill" ends the process by design (the tests of what a kill leaves behind); here it would end
  // the fuzz run itself, so it only says it is not run.
  runner.commands().add("kill", ScenarioCommandRule{"kill", false, nullptr,
                                                    [](ScenarioContext&, const ScenarioArgs&) {
                                                      return CommandResult::fail("no kill in the fuzz run");
                                                    }});
  runner.run(fuzz::asText(data, size));
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
