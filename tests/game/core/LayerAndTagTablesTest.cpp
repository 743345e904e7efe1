// Layer numbers, masks and names, tags and build values as the authored assets expect them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/core/BuildSettingsValue.h"
#include "game/core/LayerMaskNo.h"
#include "game/core/LayerName.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"

using namespace zorvell;

namespace {

// Compares the constants for layers, tags and build values with literal copies written out here.
// Each layer row joins the number, mask and name that three separate tables give to one member, so
// a change in one table that the others do not follow shows up as a failed row. The tests see only
// the rows listed here, so a new layer or tag needs a row and a higher expected count.
struct LayerRow {
    const char* member;
    int number;
    int mask;
    std::string_view name;
    int expectedNumber;
    std::string_view expectedName;
};

// clang-format off
#define LAYER(MEMBER, NUMBER, NAME) {#MEMBER, LayerNo::MEMBER, LayerMaskNo::MEMBER, LayerName::MEMBER, NUMBER, NAME}
// The macro uses one identifier for all three tables and, through #MEMBER, for the trace text. A
// member missing from any of them stops the build instead of failing a test.
const LayerRow LAYERS[] = {
    LAYER(DEFAULT, 0, "Default"),
    LAYER(TRANSPARENT_FX, 1, "TransparentFX"),
    LAYER(IGNORE_RAYCAST, 2, "Ignore Raycast"),
    LAYER(WATER, 4, "Water"),
    LAYER(UI, 5, "UI"),
    LAYER(LOCK, 8, "Lock"),
    LAYER(BOARD, 9, "Board"),
    LAYER(BG, 10, "Bg"),
    LAYER(DRAWABLE, 11, "Drawable"),
    LAYER(MECHA, 12, "Mecha"),
    LAYER(PLAYER, 13, "Player"),
    LAYER(DEAD_AREA, 14, "DeadArea"),
    LAYER(ANIMAL, 15, "Animal"),
    LAYER(DIED, 16, "Died"),
    LAYER(DOOR, 17, "Door"),
    LAYER(GIMMIC, 18, "Gimmic"),
    LAYER(AGENT, 19, "Agent"),
};
#undef LAYER
// clang-format on

}  // namespace

TEST(LayerTables, EveryMemberHasItsNumberOneBitMaskAndProjectName) {
    std::set<int> numbers;
    for (const LayerRow& row : LAYERS) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(row.number, row.expectedNumber);
        // The mask is the single bit at the layer's number: AGENT is 19, so its mask is 1 << 19 =
        // 524288, the literal checked at the end.
        EXPECT_EQ(row.mask, 1 << row.number);
        EXPECT_EQ(row.name, row.expectedName);
        // insert returns false in `second` when the number is already in the set, so the row that
        // repeats a number is the one reported.
        EXPECT_TRUE(numbers.insert(row.number).second) << "layer numbers are distinct";
    }
    EXPECT_EQ(numbers.size(), 17u);
    // Numbers that no row may use: gaps between the rows, the first one past AGENT, and 31, the
    // highest bit of a 32-bit mask.
    for (int unused : {3, 6, 7, 20, 31}) EXPECT_EQ(numbers.count(unused), 0u) << unused;
    // std::set is ordered, so the last element is the highest number.
    EXPECT_EQ(*numbers.rbegin(), LayerNo::AGENT);
    EXPECT_EQ(LayerMaskNo::AGENT, 524288);
}

TEST(LayerTables, OddSpellingsAreKept) {
    EXPECT_EQ(LayerName::IGNORE_RAYCAST, "Ignore Raycast");
    EXPECT_EQ(LayerName::GIMMIC, "Gimmic");
    EXPECT_EQ(LayerName::BG, "Bg");
}

TEST(TagTable, NineteenTagsWithTheirTexts) {
    const std::pair<std::string_view, std::string_view> tags[] = {
        {TagName::UNTAGGED, "Untagged"},
        {TagName::RESPAWN, "Respawn"},
        {TagName::FINISH, "Finish"},
        {TagName::EDITOR_ONLY, "EditorOnly"},
        {TagName::MAIN_CAMERA, "MainCamera"},
        {TagName::PLAYER, "Player"},
        {TagName::GAME_CONTROLLER, "GameController"},
        {TagName::DOOR, "Door"},
        {TagName::FIRE, "Fire"},
        {TagName::LOCK, "Lock"},
        {TagName::ANIMAL, "Animal"},
        {TagName::BOMB, "Bomb"},
        {TagName::FX_TEMPORAIRE, "FxTemporaire"},
        {TagName::NEEDLE, "Needle"},
        {TagName::SPRING, "Spring"},
        {TagName::BULLET, "Bullet"},
        {TagName::AGENT, "Agent"},
        {TagName::DYING, "Dying"},
        {TagName::SAW, "Saw"},
    };
    // string_view compares by text, so two members with the same text would leave fewer than 19
    // entries.
    std::set<std::string_view> distinct;
    for (const auto& [value, expected] : tags) {
        EXPECT_EQ(value, expected);
        distinct.insert(value);
    }
    EXPECT_EQ(distinct.size(), 19u);
}

// These are literals, so a version change has to be made here as well.
TEST(BuildSettings, ProductNameAndVersion) {
    EXPECT_EQ(BuildSettingsValue::PRODUCT_NAME, "Zorvell");
    EXPECT_EQ(BuildSettingsValue::BUNDLE_VERSION, "0.2.6");
}
