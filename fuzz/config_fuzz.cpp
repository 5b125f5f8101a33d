// The remote configuration: any text as the downloaded (or cached) JSON, then every value the
// game derives from it. A bad text must be refused or give the values' fallbacks, never crash.
#include <memory>

#include "ads/new_celue.h"
#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"

using namespace lantern;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Engine::resetStatics();
  platform() = Platform{};
  platform().prefs = prefs.get();
  NewCelue& celue = NewCelue::single;
  if (celue.SetUpdateConfig(fuzz::asText(data, size))) {
    for (int level : {-1, 0, 3, 49, 1000, 2147483647}) {
      ShareClass::level = level;
      celue.GethintPrice();
      celue.getSpewCoin();
      celue.getRtype();
    }
    celue.contry = "us";
    celue.getSpewCoin();
    NewCelue::initEnableEnglishLevels(10);
  }
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
