#pragma once
// The small view helpers the bonus-word panel's files share: each tolerates a view the template
// left out, so a trimmed template costs a missing effect, never a crash.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "rewards/scjinbi.h"

namespace lantern::epanl_detail {

inline constexpr double kOpenSeconds = 0.3;
inline constexpr double kFadeSeconds = 1.0;

inline std::vector<std::string> splitNonEmpty(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(sep, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

inline bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

inline CanvasGroup* groupOf(View* v) {
  if (!v) return nullptr;
  if (auto* g = v->getComponent<CanvasGroup>()) return g;
  return &v->addComponent<CanvasGroup>();
}
inline CanvasGroup* groupOf(Button* b) { return b ? groupOf(&b->view()) : nullptr; }

inline void setText(Text* t, const std::string& s) {
  if (t) t->setText(s);
}
inline void setActive(View* v, bool on) {
  if (v) v->setActive(on);
}
inline void setActive(Button* b, bool on) {
  if (b) b->view().setActive(on);
}
inline void setInteractable(Button* b, bool on) {
  if (b) b->setInteractable(on);
}
inline void setAlpha(CanvasGroup* g, float a) {
  if (g) g->setAlpha(a);
}
inline std::string plus(int coins) { return "+ " + std::to_string(coins); }
inline std::string progress(int count, int goal) {
  return std::to_string(count) + " / " + std::to_string(goal);
}

// Coins paid from a view of the panel; without a counter on the screen they are still saved.
inline void payFrom(int coins, View* from) {
  if (auto* counter = scjinbi::single.get()) {
    counter->addcoin(coins, from, 0, false);
  } else {
    spdlog::error("[Epanl]: no coin counter on the screen for a bonus reward of {}", coins);
  }
}

}  // namespace lantern::epanl_detail
