#pragma once
// AdUnits: the ad-unit identifiers of one platform, and which of them are
// configured. The position in `Rewards()` is the rewarded slot number used
// by every rewarded operation.
//
//   AdUnits units("interstitial-id", {"reward-0", "", "reward-2"}, std::nullopt);
//   units.HasInterstitial();   // true
//   units.HasRewared(1);       // false: the entry is empty
//   units.HasBanner();         // false: absent
//
// An absent or empty identifier is "not configured". The identifiers come
// from the run's settings (section `ads`), never from code.

#include <optional>
#include <string>
#include <vector>

namespace engine {
struct AdUnitSet;
}

namespace zorvell {

class AdUnits {
public:
    using Id = std::optional<std::string>;

    /// No interstitial, no banner, no rewarded slot.
    AdUnits() = default;
    AdUnits(Id interstitial, std::vector<Id> rewards, Id banner);
    /// The set read from the settings (empty texts stay "not configured").
    static AdUnits From(const engine::AdUnitSet& set);

    const Id& Interstitial() const { return _interstitial; }
    const std::vector<Id>& Rewards() const { return _rewards; }
    const Id& Banner() const { return _banner; }

    /// True when the interstitial identifier is present and not empty.
    bool HasInterstitial() const { return Configured(_interstitial); }
    bool HasBanner() const { return Configured(_banner); }
    /// True when `index` is a slot of Rewards() whose entry is present and not empty.
    bool HasRewared(int index) const;
    /// The entry at `index` when HasRewared(index), otherwise absent.
    Id Rewarded(int index) const;

private:
    static bool Configured(const Id& id) { return id && !id->empty(); }

    Id _interstitial;
    std::vector<Id> _rewards;
    Id _banner;
};

}  // namespace zorvell
