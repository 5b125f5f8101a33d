#include "play/controller_seams.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { resetControllerSeams(); });
}  // namespace



void StasticsReporter::levelComplete(int level) { completions.push_back(level); }

void StasticsReporter::attributionWin(int count) { wins.push_back(count); }

void resetControllerSeams() {
  tuisong::tui_word.reset();
  StasticsReporter::completions.clear();
  StasticsReporter::bonusRewards.clear();
  StasticsReporter::videos.clear();
  StasticsReporter::wins.clear();
  StasticsReporter::passes.clear();
}

}  // namespace lantern
