/*
 * Adds the wallet, offer, box7day and rate component types to one registry through each group's
 * own registration function.
 */
#include "rewards/rewards_components.h"

#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "rewards/rate.h"
#include "rewards/scjinbi.h"

namespace lantern {

void registerRewardsComponents(ComponentRegistry& registry) {
  registerWalletComponents(registry);
  registerOfferComponents(registry);
  box7day::registerType(registry);
  rate::registerType(registry);
}

}  // namespace lantern
