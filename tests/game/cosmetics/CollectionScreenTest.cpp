// The collection screen of the game scene, played through taps: slots, lock
// covers, the outline, pages, and the level that closes and starts again.
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Outline.h"
#include "game/core/ClearedLevel.h"
#include "game/core/LevelLoopFixture.h"
#include "game/cosmetics/CollectionGenre.h"
#include "game/cosmetics/CollectionItem.h"
#include "game/cosmetics/SkinCollection.h"

using namespace zorvell;

namespace {

// The same key the collection saves under; the tests read, write and delete it directly in the
// save.
constexpr const char* SELECTED_KEY = "PlayerSkinId";
constexpr const char* GENRE = "Canvas/Collection/CollectionPanel/Genre";

class CollectionScreenTest : public test::LevelLoopFixture {
protected:
    SkinCollection& Skins() { return *SkinCollection::Singleton.Get(); }
    // Slots are found by object name: ids up to 9 on Page1, higher ones on Page2, so 12 is
    // Page2/CollectionItem_12. Null when the page or the slot is missing, which Outlined and
    // Covered do not check for.
    CollectionItem* Slot(int id) {
        engine::GameObject* page = Object(std::string(GENRE) + "/Page" + (id <= 9 ? "1" : "2"));
        engine::Transform* slot =
            page ? page->GetTransform().Find("CollectionItem_" + std::to_string(id)) : nullptr;
        return slot ? slot->GetGameObject().GetComponent<CollectionItem>() : nullptr;
    }
    bool Outlined(int id) { return Slot(id)->outline->Enabled(); }
    bool Covered(int id) {
        engine::Transform* lock = Slot(id)->GetTransform().Find("Lock");
        // A slot without a Lock child counts as uncovered, the same as one whose cover is switched
        // off.
        return lock && lock->GetGameObject().ActiveSelf();
    }
    static const engine::Material* BodyOf(const engine::GameObject& player) {
        return player.GetTransform()
            .Find("Model")
            ->GetGameObject()
            .GetComponent<engine::MeshRenderer>()
            ->SharedMaterial();
    }
    const engine::Material* SkinBody(int id) {
        // The id must be one of the collection's skins, as at() throws for an unknown one.
        return BodyOf(Skins().SkinSetDic().at(id)->Skin->GetGameObject());
    }
    const engine::Material* LiveBody() { return BodyOf(CurrentStage()->player->GetGameObject()); }
};

TEST_F(CollectionScreenTest, LockedSlotsIgnoreTapsAndFollowUnlocksWithoutReopening) {
    StartGame();
    Tap("CollectionButton");
    ASSERT_TRUE(IsShown("Canvas/Collection/CollectionPanel"));
    ASSERT_NE(Slot(2), nullptr);
    EXPECT_FALSE(Covered(1));
    EXPECT_TRUE(Covered(2));
    EXPECT_TRUE(Outlined(1));
    Tap("CollectionItem_2");
    EXPECT_EQ(Skins().SelectedSkinId(), 1) << "a locked skin cannot be chosen";

    // Nothing is closed or opened again between here and the next check, so the slot must react to
    // the unlock itself.
    Skins().Unlock(2);  // as the award panel does, with the screen open
    EXPECT_FALSE(Covered(2));
    Tap("CollectionItem_2");
    EXPECT_EQ(Skins().SelectedSkinId(), 2);
    EXPECT_EQ(Save().GetInt(SELECTED_KEY), 2);
    EXPECT_TRUE(Outlined(2));
    EXPECT_FALSE(Outlined(1));

    // With the key removed, a tap that stored the selection again would bring it back and be
    // noticed.
    Save().DeleteKey(SELECTED_KEY);
    Tap("CollectionItem_2");  // the selected one again
    EXPECT_FALSE(Save().HasKey(SELECTED_KEY)) << "nothing stored";
    EXPECT_TRUE(Outlined(2));
}

TEST_F(CollectionScreenTest, ClosingStartsTheSameLevelAgainWithTheChosenSkinAndCountsNoFailure) {
    StartGame();
    Skins().Unlock(7);
    const std::string stage = CurrentStageName();
    // The start has already loaded a level, so the later check compares with this number and
    // expects exactly one more.
    const std::size_t loads = Events().Count("level-loaded");
    // Lets the level get under way, so that opening the screen interrupts real play.
    RunFor(0.5f);
    Tap("CollectionButton");
    EXPECT_EQ(CurrentStage(), nullptr) << "the level in play is removed";
    Tap("CollectionNextPageButton");  // skin 7 is on the first page; flip there and back
    Tap("CollectionPrevPageButton");
    Tap("CollectionItem_7");
    Tap("CollectionCloseButton");
    ASSERT_NE(CurrentStage(), nullptr);
    EXPECT_FALSE(IsShown("Canvas/Collection/CollectionPanel"));
    EXPECT_FALSE(IsShown("Canvas/Collection/CollectionCloseButton"));
    EXPECT_EQ(CurrentStageName(), stage);
    EXPECT_EQ(Events().Count("level-loaded"), loads + 1);
    // The interrupted try counts neither as a failure nor as a cleared level.
    EXPECT_EQ(Manager().StageFaillureCount(), 0);
    EXPECT_EQ(ClearedLevel::Value(), 0);
    EXPECT_EQ(LiveBody(), SkinBody(7));
    EXPECT_TRUE(WaitFor("clear-screen", 15.0f)) << "the skin plays the level as the base player does";
}

TEST_F(CollectionScreenTest, OpeningTheScreenDropsAPendingFailureScreen) {
    SetDebugStage(3);  // a fire ball kills him
    StartGame();
    ASSERT_TRUE(WaitFor("dead", 10.0f));
    Tap("CollectionButton");
    // Leaves time for a failure screen that was already due after the death to appear, if opening
    // the collection had not dropped it.
    RunFor(2.0f);
    EXPECT_EQ(Events().Count("fail-screen"), 0u);
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
}

TEST_F(CollectionScreenTest, ASavedSelectionOfNoSkinPlaysTheFirstSkinWithAnError) {
    // Stored before the start, because the selection is read while the game comes up; the log
    // capture is opened early for the same reason.
    Save().SetInt(SELECTED_KEY, 999);
    engine::LogCapture log;
    StartGame();
    EXPECT_TRUE(
        log.ContainsFragment(engine::LogLevel::Error, "the stored selection 999 under 'PlayerSkinId'"));
    // The bad value is also replaced in the save, so the next start finds a valid skin.
    EXPECT_EQ(Save().GetInt(SELECTED_KEY), 1);
    EXPECT_EQ(LiveBody(), SkinBody(1));
}

TEST_F(CollectionScreenTest, SlotsBeyondTheSkinsStayHiddenAndSkinsBeyondTheSlotsGetNone) {
    StartGame();
    Tap("CollectionButton");
    const auto& skins = Skins().SkinSetList();
    auto* genre = Object(GENRE)->GetComponent<CollectionGenre>();
    // Flattens the pages into one list in page order. It is collected anew at each call.
    auto slots = [&] {
        std::vector<CollectionItem*> all;
        for (const auto& page : genre->Pages)
            for (const auto& item : page->Items()) all.push_back(item.Get());
        return all;
    };
    ASSERT_EQ(slots().size(), 18u);
    auto shown = [&] {
        int count = 0;
        // The bool adds 0 or 1, so the sum is the number of active slots.
        for (CollectionItem* slot : slots()) count += slot->GetGameObject().ActiveSelf();
        return count;
    };
    EXPECT_EQ(shown(), static_cast<int>(skins.size())) << "12 skins in 18 slots";
    std::vector<PlayerSkinSet> many(skins.begin(), skins.end());
    // Tops the 12 real skins up to 20 with ids 100 to 107. Six of them fill the free slots and the
    // last two find none.
    for (int id = 100; many.size() < 20; ++id) many.push_back(PlayerSkinSet{id, {}, {}});
    // The states passed here cover only the real skins; Init shows a slot for the fillers all the
    // same.
    genre->Init(many, *Skins().UnlockedStates(), 1);
    EXPECT_EQ(shown(), 18) << "20 skins in 18 slots";
    genre->SetUnlockState(*Skins().UnlockedStates());  // 101..: no states, hidden again
    EXPECT_EQ(shown(), 12);
    EXPECT_EQ(Slot(12)->ItemId, 12);
}

TEST_F(CollectionScreenTest, AGenreThatIsGoneStopsFollowingTheCollection) {
    StartGame();
    Tap("CollectionButton");
    engine::Engine::Destroy(*Object(GENRE));
    Frames(2);  // freed
    // Unlocking and selecting are both tried, since the genre follows both kinds of change.
    Skins().Unlock(2);
    Skins().Select(2);  // would reach the freed genre if its subscriptions outlived it
    EXPECT_EQ(Skins().SelectedSkinId(), 2);
}

}  // namespace
