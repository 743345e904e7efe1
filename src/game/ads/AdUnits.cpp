/*
 * Copies the settings' identifiers without dropping empty entries, so a slot number keeps the
 * position it has in the settings list.
 */
#include "game/ads/AdUnits.h"

#include "engine/run/AdSettings.h"

namespace zorvell {

AdUnits::AdUnits(Id interstitial, std::vector<Id> rewards, Id banner)
    : _interstitial(std::move(interstitial)), _rewards(std::move(rewards)), _banner(std::move(banner)) {}

AdUnits AdUnits::From(const engine::AdUnitSet& set) {
    std::vector<Id> rewards(set.Rewards.begin(), set.Rewards.end());
    return AdUnits(set.Interstitial, std::move(rewards), set.Banner);
}

bool AdUnits::HasRewared(int index) const {
    // The range test must come before the element access: with three slots, 3 and -1 both stop
    // here.
    return index >= 0 && static_cast<std::size_t>(index) < _rewards.size() &&
           Configured(_rewards[static_cast<std::size_t>(index)]);
}

AdUnits::Id AdUnits::Rewarded(int index) const {
    return HasRewared(index) ? _rewards[static_cast<std::size_t>(index)] : std::nullopt;
}

}  // namespace zorvell
