#include "play/aids_seams.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  huaciYd::syd = false;
  hintyd::requests = 0;
  hintyd::lastType = -1;
  hintyd::built = false;
});
}  // namespace

void hintyd::yd(int type) {
  ++requests;
  lastType = type;
  spdlog::info("[hintyd.yd] hint tutorial {} requested; the tutorials are not in this build", type);
}

}  // namespace lantern
