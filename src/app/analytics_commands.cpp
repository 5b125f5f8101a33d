/*
 * Adds the scenario command "events", which prints the events FlurryManager has kept, one per
 * line, and then their number. Names given as arguments act as a filter; without them every kept
 * event is printed.
 */
#include "app/analytics_commands.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "analytics/flurry_manager.h"
#include "app/scenario.h"

namespace lantern {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Quotes and backslashes get a backslash in front, so the end of a name stays recognisable:
    // a"b prints as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

CommandResult printEvents(ScenarioContext& ctx, const ScenarioArgs& args) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) names.push_back(args[i]);
  int printed = 0;
  for (const SentEvent& e : FlurryManager::sent()) {
    // Names must match exactly, blanks included; an attribution event is found by its token.
    if (!names.empty() && std::find(names.begin(), names.end(), e.name) == names.end()) continue;
    ctx.out() << "event " << analyticsKindName(e.kind) << ' ' << quoted(e.name);
    if (!e.key.empty()) ctx.out() << ' ' << quoted(e.key) << '=' << quoted(e.value);
    ctx.out() << '\n';
    ++printed;
  }
  // Counts the lines printed above, after the filter, and not FlurryManager's sentCount().
  ctx.out() << "events: " << printed << '\n';
  return CommandResult::ok();
}

}  // namespace

void addAnalyticsScenarioCommands(ScenarioCommands& commands) {
  commands.add("events", {"events [NAME...]", true, [](const ScenarioArgs&) { return std::string(); },
                          printEvents});
}

}  // namespace lantern
