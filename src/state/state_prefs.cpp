#include "state/state_prefs.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "platform/platform.h"
#include "platform/store/preferences.h"

namespace lantern {

Preferences& statePrefs() {
  if (Preferences* prefs = platform().prefs) return *prefs;
  // The initialiser runs once, on the first call without a store; later calls share that object
  // and its values.
  static std::unique_ptr<Preferences> standIn = [] {
    spdlog::error("No preferences store was set up; progress of this run is kept in memory only");
    return Preferences::inMemory();
  }();
  return *standIn;
}

std::optional<int> savedInt(std::string_view key) {
  std::optional<Preferences::Value> stored = statePrefs().get(key);
  if (!stored) return std::nullopt;
  if (const int* i = std::get_if<int>(&*stored)) return *i;
  return std::nullopt;
}

}  // namespace lantern
