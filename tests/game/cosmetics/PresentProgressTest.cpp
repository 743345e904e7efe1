// The gift progress bar of the game scene: which parts show, their tints and
// pulses for a level, the gift levels, and bars authored wrong.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/LogCapture.h"
#include "game/cosmetics/GiftFixture.h"

using namespace zorvell;

namespace {

// Reads the bar as a player would see it, from the active flag, tint and animator speed of its
// parts, so the tests check the result on screen as well as the index the component reports.
class PresentProgressTest : public test::GiftFixture {
protected:
    enum Look { Hidden, Complete, Current, NotComplete };

    // Visibility is checked before the tint, because a hidden part may hold any colour. The tints
    // are compared exactly, and a colour that matches none of the three is reported as a failure
    // and then counted as NotComplete.
    Look LookOf(std::size_t part) {
        const engine::Image* image = Progress()->ProgressParts()[part].Get();
        if (!image->GetGameObject().ActiveSelf()) return Hidden;
        const glm::vec4 tint = image->Color();
        if (tint == Complete_) return Complete;
        if (tint == Current_) return Current;
        EXPECT_EQ(tint, NotComplete_) << "part " << part;
        return NotComplete;
    }
    float SpeedOf(std::size_t part) {
        return Progress()->ProgressParts()[part]->GetGameObject().GetComponent<engine::Animator>()->GetFloat(
            PresentProgress::SPEED);
    }

    // The tints authored in the game scene.
    const glm::vec4 Complete_{0x43 / 255.0f, 0xC4 / 255.0f, 0x63 / 255.0f, 1.0f};
    // These are 8-bit channels divided by 255, the same for every tint. LookOf compares with ==,
    // so a change of colour in the scene needs the same change here.
    const glm::vec4 Current_{1.0f, 0xC9 / 255.0f, 0x3C / 255.0f, 1.0f};
    const glm::vec4 NotComplete_{0xB3 / 255.0f, 0xB3 / 255.0f, 0xB3 / 255.0f, 1.0f};
};

TEST_F(PresentProgressTest, EachLevelShowsItsPhaseAndTheGiftLevelsAreThreeThenEveryFifth) {
    StartAt(0);
    PresentProgress& bar = *Progress();
    ASSERT_EQ(bar.ProgressParts().size(), 5u);
    struct Case {
        int level;
        std::vector<Look> looks;
        int current;
        bool gift;
    };
    // Levels 1 to 3 form a short round that uses parts 0, 1 and 4, so index 2 at level 3 means
    // part 4. From level 4 a round has five parts and the index is (level - 4) % 5: level 7 gives
    // 3, level 13 gives 9 % 5 = 4. The last index of a round is the gift level.
    const std::vector<Case> cases = {
        {1, {Current, NotComplete, Hidden, Hidden, NotComplete}, 0, false},
        {2, {Complete, Current, Hidden, Hidden, NotComplete}, 1, false},
        {3, {Complete, Complete, Hidden, Hidden, Current}, 2, true},
        {4, {Current, NotComplete, NotComplete, NotComplete, NotComplete}, 0, false},
        {7, {Complete, Complete, Complete, Current, NotComplete}, 3, false},
        {8, {Complete, Complete, Complete, Complete, Current}, 4, true},
        {9, {Current, NotComplete, NotComplete, NotComplete, NotComplete}, 0, false},
        {13, {Complete, Complete, Complete, Complete, Current}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::LogCapture log;
        // One bar goes through all cases in order, so each call must also undo the one before:
        // level 4 shows the two parts hidden at level 3, and level 9 takes back the completed
        // tints of level 8.
        bar.SetCurrentPhaseFromLevelBefore(c.level);
        EXPECT_EQ(bar.CurrentIndex(), c.current);
        EXPECT_EQ(bar.IsPresentPhase(c.level), c.gift);
        std::size_t pulsing = 0;
        for (std::size_t part = 0; part < 5; ++part) {
            EXPECT_EQ(LookOf(part), c.looks[part]) << "part " << part;
            // Adds 1 for each part whose speed is exactly 1. Together with the check on the
            // current part, a total of 1 proves that no other part kept pulsing from an earlier
            // level.
            pulsing += SpeedOf(part) == 1.0f;
            if (c.looks[part] == Current) {
                EXPECT_EQ(SpeedOf(part), 1.0f) << "the current part pulses";
            }
        }
        EXPECT_EQ(pulsing, 1u);
        const std::string line = "currentIndex: " + std::to_string(c.current);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, line), c.level <= 3 ? 4u : 0u);
    }
    for (int level : {5, 6, 10, 12, 14}) EXPECT_FALSE(bar.IsPresentPhase(level)) << level;
}

TEST_F(PresentProgressTest, EachLevelLoadShowsTheBarForTheLevelInPlayAndAFullCollectionHidesIt) {
    StartAt(2);
    EXPECT_TRUE(IsShown("Canvas/GiftProgress"));
    // Two cleared levels put level 3 in play, the last step of the short round, so the index is 2
    // and the highlighted part is 4.
    EXPECT_EQ(Progress()->CurrentIndex(), 2);
    EXPECT_EQ(LookOf(4), Current);

    for (const PlayerSkinSet& skin : Skins().SkinSetList()) Skins().Unlock(skin.Id);
    // Loads the level again after all skins were unlocked. The bar is looked at after this load,
    // which is when a full collection has to hide it.
    Click("Canvas/ResetButton");
    Frames(1);
    EXPECT_FALSE(IsShown("Canvas/GiftProgress"));
}

TEST_F(PresentProgressTest, DamagedLevelsAndTooFewPartsNeverLeaveTheBar) {
    StartAt(0);
    PresentProgress& bar = *Progress();
    // The remainder of a negative number is negative or zero in C++ (-7 % 5 is -2), and arithmetic
    // near the int limits can overflow. The exact index does not matter here; it must stay within
    // the five parts, 0 to 4.
    for (int level : {0, -1, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        bar.SetCurrentPhaseFromLevelBefore(level);
        EXPECT_GE(bar.CurrentIndex(), 0) << level;
        EXPECT_LT(bar.CurrentIndex(), 5) << level;
    }

    // A bar authored with two parts hides itself with an error and offers no gift.
    engine::LogCapture log;
    // Works on a copy, so the scene's own bar keeps its five parts.
    engine::GameObject& broken = Engine().Instantiate(Progress()->GetGameObject());
    PresentProgress& copy = *broken.GetComponent<PresentProgress>();
    // Shortens the serialized list through the same field visit that the component offers for its
    // authored data. Other list fields are left as they are.
    struct TwoParts final : engine::NullFieldVisitor {
        void List(const char* name, engine::ListSlot& list) override {
            if (std::string(name) == "_progressParts") list.Resize(2);
        }
    } twoParts;
    copy.VisitFields(twoParts);
    ASSERT_EQ(copy.ProgressParts().size(), 2u);
    // Level 3 is a gift level on a complete bar, which makes the refusal below meaningful: with
    // too few parts the bar deactivates itself and IsPresentPhase turns false for that same level.
    copy.SetCurrentPhaseFromLevelBefore(3);
    EXPECT_FALSE(broken.ActiveSelf());
    EXPECT_FALSE(copy.IsPresentPhase(3));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "2 parts, at least 3 are needed"));
}

}  // namespace
