/*
 * Makes the level aids' component types known to the registry, under the names and field names
 * that templates use. registerAidsComponents is the entry point: it passes one registry to each
 * type's registerType and then to registerCompletionComponents. The bonus panel's tables are
 * written out here, while buyKeyYd, for one, keeps its table beside its own code.
 */
#include "aids/aids_components.h"

#include "aids/buy_key_yd.h"
#include "aids/completion_components.h"
#include "aids/epanl.h"
#include "aids/meaning_hint.h"
#include "aids/hintshake_p.h"
#include "aids/hintyd.h"
#include "aids/huaci_yd.h"
#include "aids/mulhint.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"

namespace lantern {

// Registers the panel's Etextps and Evaluepanl as well; they have no call of their own below, so
// all three depend on this one.
void Epanl::registerType(ComponentRegistry& registry) {
  // The strings are the templates' side of the binding, so renaming a member must leave its string
  // alone. Epanl checks for null before using its views: without valuePanl, for example, it hides
  // at once instead of shrinking first.
  registry.add<Epanl>("Epanl")
      .field("clearflag", &Epanl::clearflag)
      .field("Etextp", &Epanl::Etextp)
      .field("Gridtran", &Epanl::Gridtran)
      .field("Ewordnum", &Epanl::Ewordnum)
      .field("eBtn", &Epanl::eBtn)
      .field("Bottom", &Epanl::Bottom)
      .field("valuePanl", &Epanl::valuePanl)
      .field("rect", &Epanl::rect)
      .field("title", &Epanl::title)
      .field("title1", &Epanl::title1)
      .field("closeBtn", &Epanl::closeBtn)
      .field("jinDuObj", &Epanl::jinDuObj)
      .field("jinduBar", &Epanl::jinduBar)
      .field("BounsjinduText", &Epanl::BounsjinduText)
      .field("cointextJindu", &Epanl::cointextJindu)
      .field("collectBounsBtn", &Epanl::collectBounsBtn)
      .field("cointextButton", &Epanl::cointextButton)
      .field("coinPos", &Epanl::coinPos)
      .field("rewardAndVideoGroup", &Epanl::rewardAndVideoGroup)
      .field("VideocollectBounsBtn", &Epanl::VideocollectBounsBtn)
      .field("VideoRewardcointext", &Epanl::VideoRewardcointext)
      .field("rewardcoinPos", &Epanl::rewardcoinPos)
      .field("VideoBtn", &Epanl::VideoBtn)
      .field("Videocointext", &Epanl::Videocointext)
      .field("VideocoinPos", &Epanl::VideocoinPos)
      .field("spelizi", &Epanl::spelizi)
      .field("ADlizi", &Epanl::ADlizi)
      .field("isMoreVideoTestUser", &Epanl::isMoreVideoTestUser);
  registry.add<Etextps>("Etextps")
      .field("text", &Etextps::text)
      .field("jibText", &Etextps::jibText)
      .field("btn", &Etextps::btn)
      .field("link", &Etextps::link);
  registry.add<Evaluepanl>("Evaluepanl")
      .field("epBG", &Evaluepanl::epBG)
      .field("bgImage", &Evaluepanl::bgImage)
      .field("e", &Evaluepanl::e);
}

// A new aid type needs a call here or, like Etextps, a place in a registerType that is already
// called.
void registerAidsComponents(ComponentRegistry& registry) {
  Epanl::registerType(registry);
  Mulhint::registerType(registry);
  MeaningHint::registerType(registry);
  HintshakeP::registerType(registry);
  buyKeyYd::registerType(registry);
  hintyd::registerType(registry);
  huaciYd::registerType(registry);
  registerCompletionComponents(registry);
}

}  // namespace lantern
