/*
 * Shows saved statistics by matching names: a figure's key or an achievement's id picks the child
 * view to update, and one the template lacks is skipped. Taps are wired in awake, then start
 * paints the values through refresh. A tapped badge replaces the tip in the detail line with its
 * own text. The close button and tyback both end in close, which hands the view to backAction.
 */
#include "stats/stats_panel.h"

#include <fmt/format.h>

#include "daily/daily_puzzle.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "state/share_event.h"
#include "stats/achievements.h"
#include "stats/player_stats.h"

namespace lantern {

View* statsPanl::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void statsPanl::awake() {
  single.reset(this);
  // The handlers hold a weak handle, so a tap arriving after the panel is gone does nothing.
  Weak<statsPanl> self(this);
  if (closeButton) closeButton->onClick.subscribe([self] {
    if (auto* p = self.get()) p->close();
  });
  if (!badges) return;
  for (const Achievement& a : Achievements::all()) {
    View* badge = badges->find(a.id);
    Button* b = badge ? badge->getComponent<Button>() : nullptr;
    if (!b) continue;
    // The id is copied into the handler, which therefore needs nothing from the loop once awake
    // returns.
    b->onClick.subscribe([self, id = a.id] {
      if (auto* p = self.get()) p->showDetail(id);
    });
  }
}

void statsPanl::start() { refresh(); }

void statsPanl::refresh() {
  if (figures) {
    for (const PlayerStats::Figure& f : PlayerStats::figures()) {
      View* row = figures->find(f.key);
      View* value = row ? row->find("value") : nullptr;
      if (auto* t = value ? value->getComponent<Text>() : nullptr) t->setText(PlayerStats::shown(f));
    }
  }
  if (badges) {
    for (const Achievement& a : Achievements::all()) {
      View* badge = badges->find(a.id);
      auto* image = badge ? badge->getComponent<Image>() : nullptr;
      if (!image) continue;
      // Not yet earned: a shadow of the badge.
      image->setColor(Achievements::unlockedOn(a.id) ? Color{1, 1, 1, 1} : Color{0.35f, 0.38f, 0.5f, 0.55f});
    }
  }
  // Every refresh puts the tip back, replacing the text of a badge tapped earlier.
  if (detail) {
    detail->setText(LanguageService::Instance().GetStringByKey("StatsBadgeTip", "Tap a badge to see how it is earned"));
  }
}

std::string statsPanl::detailOf(const std::string& id) {
  const Achievement* a = Achievements::find(id);
  if (!a) return "";
  const std::optional<long> day = Achievements::unlockedOn(id);
  // The translated pattern is known only at run time, hence fmt::runtime; its {0} takes the date.
  const std::string when =
      day ? fmt::format(fmt::runtime(LanguageService::Instance().GetStringByKey("StatsEarnedOn", "earned {0}")),
                        DailyPuzzle::isoDate(*day))
          : LanguageService::Instance().GetStringByKey("StatsNotYet", "not yet earned");
  return fmt::format("{}: {} ({})", Achievements::nameOf(*a), Achievements::descriptionOf(*a), when);
}

void statsPanl::showDetail(const std::string& id) {
  PlaySound::Psound.playsound(0);
  if (detail) detail->setText(detailOf(id));
}

void statsPanl::onDestroy() {
  // A newer panel may have taken single in its awake, so only the current holder clears it.
  if (single.get() == this) single.reset();
}

void statsPanl::close() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void statsPanl::tyback() {
  tanchuang::tyback();
  close();
}

void statsPanl::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void statsPanl::registerType(ComponentRegistry& registry) {
  registry.add<statsPanl>("statsPanl")
      .field("figures", &statsPanl::figures)
      .field("badges", &statsPanl::badges)
      .field("detail", &statsPanl::detail)
      .field("closeButton", &statsPanl::closeButton);
}

}  // namespace lantern
