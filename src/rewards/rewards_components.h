#pragma once
// The coins and rewards' component types for the templates: the wallet's, the free-coin offers',
// the seven-day sign-in's and the rating panel's.
namespace lantern {

class ComponentRegistry;

void registerRewardsComponents(ComponentRegistry& registry);

}  // namespace lantern
