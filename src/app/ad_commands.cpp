/*
 * Registers three scenario commands that read and drive the desktop ad cards. "ad" only prints:
 * one line of state, then the texts of what is visible. "ad close" and "ad finish" act on the card
 * and turn a refusal into a failed result with its reason, so a scenario stops being silent about
 * an ad that was not there.
 */
#include "app/ad_commands.h"

#include <fmt/format.h>

#include <ostream>

#include "ads/ad.h"
#include "ads/house_cards.h"
#include "app/scenario.h"

namespace lantern {

namespace {
const char* showingName(ShowingAd s) {
  switch (s) {
    case ShowingAd::Interstitial: return "interstitial";
    case ShowingAd::Rewarded: return "rewarded";
    case ShowingAd::None: break;
  }
  // Reached by None through its break, and by a value outside the enum.
  return "none";
}
// A card's text on one line of the scenario log.
std::string oneLine(std::string text) {
  // A line break in a card's text would split the log entry: "A", break, "B" is printed as "A|B".
  for (char& ch : text)
    if (ch == '\n') ch = '|';
  return text;
}
// Empty text means there is nothing to object to; any argument gives the message instead.
std::string noArgs(const ScenarioArgs& a) { return a.size() == 0 ? "" : "takes no arguments"; }
}  // namespace

void addAdScenarioCommands(ScenarioCommands& commands, HouseAdCards& cards) {
  // The lambdas copy this pointer, not the cards, so the cards must outlive the registered
  // commands.
  HouseAdCards* c = &cards;
  commands.add("ad", {"ad | ad close | ad finish", true, noArgs, [c](ScenarioContext& ctx, const ScenarioArgs&) {
                        ctx.out() << fmt::format(
                            "ad showing={} close={} pauseType={} video={} covering={} banner={} ring={:.2f}\n",
                            showingName(c->showing()), c->closeButtonShown() ? "shown" : "hidden", AD::ad.pauseType,
                            AD::ad.Hascash(true) ? "loaded" : "none", AD::isADcovering ? "yes" : "no",
                            c->bannerText().empty() ? "hidden" : "shown", c->ringFraction());
                        if (c->showing() != ShowingAd::None) ctx.out() << "ad text=" << oneLine(c->cardText()) << "\n";
                        if (!c->bannerText().empty()) ctx.out() << "ad banner text=" << oneLine(c->bannerText()) << "\n";
                        return CommandResult::ok();
                      }});
  commands.add("ad close", {"ad close", true, noArgs, [c](ScenarioContext&, const ScenarioArgs&) {
                              // Asked before close(), so that a false from close() can be reported
                              // as the missing button and not as a missing ad.
                              if (c->showing() == ShowingAd::None) return CommandResult::fail("ad close: no ad shows");
                              if (!c->close()) return CommandResult::fail("ad close: the close button is not there yet");
                              return CommandResult::ok();
                            }});
  commands.add("ad finish", {"ad finish", true, noArgs, [c](ScenarioContext&, const ScenarioArgs&) {
                               if (!c->finish()) return CommandResult::fail("ad finish: no ad shows");
                               return CommandResult::ok();
                             }});
}

}  // namespace lantern
