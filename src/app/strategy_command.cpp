/*
 * Collects the strategy values as text in strategyLines, which needs no scenario; runStrategy just
 * writes the lines out. The values in force come from NewCelue, chelue and ShareClass, while the
 * test groups are read as they stand in the state preferences through stored. The order of the add
 * calls is the order of the output.
 */
#include "app/strategy_command.h"

#include <ostream>

#include "ads/chelue.h"
#include "ads/new_celue.h"
#include "app/level_start.h"
#include "app/scenario.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

std::string yesNo(bool b) { return b ? "true" : "false"; }

// Tries int, then string, and takes what is left as float, so a further type in the store's values
// would make std::get throw. Floats print with six decimals, 0.5 as 0.500000.
std::string stored(const char* key) {
  Preferences& prefs = statePrefs();
  auto v = prefs.get(key);
  if (!v) return "absent";
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::to_string(std::get<float>(*v));
}

CommandResult runStrategy(ScenarioContext& ctx, const ScenarioArgs&) {
  for (const std::string& line : strategyLines()) ctx.out() << line << '\n';
  return CommandResult::ok();
}

std::string noArgs(const ScenarioArgs& a) { return a.size() == 0 ? "" : "takes no arguments"; }

}  // namespace

std::vector<std::string> strategyLines() {
  NewCelue& c = NewCelue::single;
  std::vector<std::string> out;
  auto add = [&](const std::string& key, const std::string& value) {
    out.push_back(key + "=" + value);
  };
  const std::string from = configAcceptedFrom();
  // Without a configuration the line says none; with one it names the source, or says accepted
  // when the source is empty.
  add("config", c.config ? (from.empty() ? "accepted" : from) : "none");
  add("country", c.contry);
  add("ContryA", yesNo(c.ContryA));
  add("RateA", yesNo(c.RateA));
  add("Rtype", std::to_string(c.Rtype));
  add("profile", chelue::usertype ? "Pay_User" : "NoPay_User");
  add("Init_Coins", std::to_string(c.GetInitCoins()));
  add("hintPrice", std::to_string(c.GethintPrice()));
  for (int n = 3; n <= 7; ++n) {
    add("letterHint" + std::to_string(n), std::to_string(c.GetLetterHintsCoins(n)));
  }
  for (int n = 0; n <= 7; ++n) {
    add("definition" + std::to_string(n), std::to_string(c.GetDefinition(n)));
  }
  add("chelue.usertype", yesNo(chelue::usertype));
  add("chelue.freenumb", std::to_string(chelue::freenumb));
  add("chelue.freetime", std::to_string(chelue::freetime));
  add("chelue.freecoin", std::to_string(chelue::freecoin));
  add("chelue.dayanz", std::to_string(chelue::dayanz()));
  // When the key is missing this line gives the built-in gap from NewCelue::kNoGapRule, whereas
  // the list further down shows the same key as absent.
  add("fullScreenGap", statePrefs().hasKey("FullADLevelTime1_0")
                           ? stored("FullADLevelTime1_0")
                           : "none (" + std::to_string(NewCelue::kNoGapRule) + " s past)");
  add("MaxLevel", std::to_string(ShareClass::MaxLevel()));
  for (const char* key :
       {"FullADStartType1_0", "FullADNum1_0", "FullADLevelRange1_0", "FullADLevelFrequency1_0",
        "FullADLevelTime1_0", "FullADGroup", "FullADType", "VideoADNum1_0",
        "VideoADTimeInterval1_0", "VideoADCoins1_0", "VideoADTime1_0", "HintGroup", "HintPrice",
        "IncentiveUser", "IncentiveUserType"}) {
    add(key, stored(key));
  }
  return out;
}

void addStrategyScenarioCommands(ScenarioCommands& commands) {
  // The true marks the command as one that needs the game.
  commands.add("strategy", {"strategy", true, noArgs, runStrategy});
}

}  // namespace lantern
