// Which ads a unit set configures: absent and empty identifiers are "not configured".
#include <gtest/gtest.h>

#include "engine/run/AdSettings.h"
#include "game/ads/AdUnits.h"

using namespace zorvell;

namespace {

// Builds unit sets from optional strings and from an engine::AdUnitSet, and checks that an empty
// identifier is treated like an absent one either way. For each index tried, HasRewared and the
// optional from Rewarded must give the same answer.
TEST(AdUnits, AbsentAndEmptyIdentifiersAreNotConfigured) {
    const AdUnits units(std::string("i"),
                        {std::string("r0"), std::nullopt, std::string(""), std::string("r3")},
                        std::string(""));
    EXPECT_TRUE(units.HasInterstitial());
    EXPECT_FALSE(units.HasBanner()) << "empty";
    struct Slot {
        int index;
        bool configured;
    };
    // Indexes -1 and 4 lie just outside the four-entry list and must read as not configured.
    for (const Slot slot :
         {Slot{-1, false}, Slot{0, true}, Slot{1, false}, Slot{2, false}, Slot{3, true}, Slot{4, false}}) {
        SCOPED_TRACE(slot.index);
        EXPECT_EQ(units.HasRewared(slot.index), slot.configured);
        EXPECT_EQ(units.Rewarded(slot.index).has_value(), slot.configured);
    }
    EXPECT_EQ(units.Rewarded(3), "r3");

    const AdUnits none;
    EXPECT_FALSE(none.HasInterstitial());
    EXPECT_FALSE(none.HasBanner());
    EXPECT_TRUE(none.Rewards().empty());
    EXPECT_FALSE(AdUnits::From(engine::AdUnitSet{"", {""}, "b"}).HasRewared(0));
}

}  // namespace
