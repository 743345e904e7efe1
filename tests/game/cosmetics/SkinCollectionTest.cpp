// The skin collection: unlock states and selection kept in a real save, their
// streams, and what it does with bad data.
#include <gtest/gtest.h>

#include <climits>

#include "SkinFixture.h"
#include "engine/reactive/Operators.h"

using namespace zorvell;
using engine::LogLevel;
using States = std::map<int, bool>;

namespace {

class SkinCollectionTest : public test::SkinFixture {};

TEST_F(SkinCollectionTest, AFirstStartSelectsAndUnlocksTheFirstSkinAndWritesBothKeys) {
    // The ids are out of numeric order so that list order and key order can be told apart. The
    // first listed skin, 4, is selected and not the lowest id, 2, while the states print sorted
    // because they are held in a map.
    SkinCollection* skins = Collection({4, 2, 9});
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->SelectedSkinId(), 4);
    EXPECT_EQ(*skins->UnlockedStates(), (States{{2, false}, {4, true}, {9, false}}));
    EXPECT_EQ(Save().GetInt(test::SELECTED_KEY, -1), 4);
    EXPECT_EQ(Stored(), (States{{2, false}, {4, true}, {9, false}}));
    // A single SaveDict line shows that creation stored the states once, already complete with the
    // locked skins, and not once per skin.
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"SaveDict: [2, 4, 9]"});
    ASSERT_NE(skins->NextSkin(), nullptr);
    EXPECT_EQ(skins->NextSkin()->Id, 2) << "awarded in list order";
    EXPECT_FALSE(skins->IsUnlockCompleted());
}

TEST_F(SkinCollectionTest, AListThatGrewAddsItsNewSkinsLockedAndKeepsWhatWasSaved) {
    SkinCollection* skins = Collection({1, 2});
    skins->Unlock(2);
    skins->Select(2);
    Restart();
    // The engine that owned the first collection was torn down by Restart, so the old pointer is
    // dead and must be replaced. Skin 3 has no stored state and joins as locked, and the merged
    // states are written back at creation without waiting for an unlock.
    skins = Collection({1, 2, 3});
    EXPECT_EQ(skins->SelectedSkinId(), 2);
    EXPECT_EQ(*skins->UnlockedStates(), (States{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(Stored(), (States{{1, true}, {2, true}, {3, false}}));
}

TEST_F(SkinCollectionTest, UnlockAlwaysSavesAndNotifiesSelectOnlyOnAChange) {
    SkinCollection* skins = Collection({1, 2, 3});
    std::vector<SkinStatesPtr> states;
    std::vector<int> ids;
    std::vector<int> next;
    // The streams deliver their present value on subscribing, which is why one dictionary has
    // arrived before anything is changed. The expected lists below all start with that first
    // value.
    auto a = skins->OnUnlockedStatesChanged().Subscribe([&](const SkinStatesPtr& s) { states.push_back(s); });
    auto b = skins->OnSelectedIdChanged().Subscribe([&](int id) { ids.push_back(id); });
    // A null next skin means that nothing is left to award. It is recorded as 0, which is none of
    // the ids used in this test.
    auto c =
        skins->OnNextSkinChanged().Subscribe([&](const PlayerSkinSet* s) { next.push_back(s ? s->Id : 0); });
    ASSERT_EQ(states.size(), 1u);
    log.Clear();

    skins->Unlock(1);  // unlocked already
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NE(states[1], states[0]) << "a new dictionary";
    EXPECT_EQ(*states[1], *states[0]);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"SaveDict: [1, 2, 3]"}) << "saved again";

    // With the key removed, a write by Select would put it back and be seen. Selecting the skin
    // that is already selected must leave it absent.
    Save().DeleteKey(test::SELECTED_KEY);
    skins->Select(1);  // the selected one
    EXPECT_FALSE(Save().HasKey(test::SELECTED_KEY)) << "no store write";
    // Skin 3 is still locked at this point, so Select does not ask for an unlock first; callers
    // have to decide whether a skin may be chosen. The ids received are 1 from subscribing and 3
    // from here, with nothing for the repeated Select(1).
    skins->Select(3);
    EXPECT_EQ(Save().GetInt(test::SELECTED_KEY), 3);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));

    skins->Unlock(3);
    skins->Unlock(2);
    // The values are 2 on subscribing, 2 after Unlock(1), 2 after Unlock(3), then 0 after
    // Unlock(2). The stream thus reports after each unlock even if the next skin stays the same.
    EXPECT_EQ(next, (std::vector<int>{2, 2, 2, 0}));
    EXPECT_TRUE(skins->IsUnlockCompleted());
    EXPECT_EQ(skins->NextSkin(), nullptr);
    skins->Unlock(77);  // not listed: a true entry, nothing else changes
    EXPECT_EQ(skins->UnlockedStates()->at(77), true);
    EXPECT_EQ(Stored().at(77), true);
    EXPECT_TRUE(skins->IsUnlockCompleted());
}

TEST_F(SkinCollectionTest, StaleLockedEntriesOfRemovedSkinsStayStoredButDoNotKeepTheCollectionIncomplete) {
    SkinCollection* skins = Collection({1, 2, 3});
    skins->Unlock(2);
    Restart();
    skins = Collection({1, 2});  // skin 3 was removed, still locked in the save
    EXPECT_EQ(skins->UnlockedStates()->at(3), false);
    // Completion is judged by the skins in the list and not by the stored dictionary, whose entry
    // for skin 3 is still false. Counting that entry would leave a collection that could not be
    // completed.
    EXPECT_TRUE(skins->IsUnlockCompleted());
    EXPECT_EQ(skins->NextSkin(), nullptr);
    EXPECT_EQ(Stored(), (States{{1, true}, {2, true}, {3, false}}));
}

TEST_F(SkinCollectionTest, ASecondCollectionRemovesItselfAndLeavesTheFirstAlone) {
    SkinCollection* first = Collection({1, 2});
    first->Select(2);
    log.Clear();
    // Had this one taken over, it would have selected skin 7 and saved its own states. The frame
    // that follows lets its removal finish before the singleton is checked.
    Collection({7, 8});
    Frames(1);
    EXPECT_EQ(SkinCollection::Singleton.Get(), first);
    EXPECT_EQ(Save().GetInt(test::SELECTED_KEY), 2);
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << "the second one wrote nothing";
}

// Bad data in the save or the scene: no crash, no unknown id, an error line,
// and nothing of the save lost.
TEST_F(SkinCollectionTest, BadDataFallsBackLogsAndKeepsTheSave) {
    struct Case {
        const char* what;
        std::function<void(engine::Prefs&)> seed;
        std::vector<int> ids;
        int selected;                 // expected selection (INT_MIN: no skin at all)
        std::optional<int> storedId;  // expected stored selection afterwards (empty: no entry)
        const char* error;            // fragment of the error line
    };
    const Case cases[] = {
        {"stored selection of no listed skin",
         [](engine::Prefs& p) { p.SetInt(test::SELECTED_KEY, 999); },
         {1, 2, 3},
         1,
         1,
         "the stored selection 999 under 'TestSkinSelected' is no listed skin"},
        {"stored selection of another type",
         [](engine::Prefs& p) { p.SetString(test::SELECTED_KEY, "two"); },
         {1, 2, 3},
         1,
         1,
         "the stored selection under 'TestSkinSelected' is not a skin id"},
        {"stored selection INT_MIN",
         [](engine::Prefs& p) { p.SetInt(test::SELECTED_KEY, INT_MIN); },
         {1, 2, 3},
         1,
         1,
         "no listed skin"},
        {"repeated id",
         [](engine::Prefs&) {},
         {1, 2, 2, 3},
         1,
         1,
         "skin id 2 is listed more than once (entry 2"},
        {"empty list",
         [](engine::Prefs& p) { p.SetInt(test::SELECTED_KEY, 5); },
         {},
         INT_MIN,
         5,
         "the skin list is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save survives the restart at the end of each pass, so it is emptied before the
        // case's own data is written. The log is cleared after seeding, so the error found below
        // comes from creating the collection.
        Save().DeleteAll();
        c.seed(Save());
        log.Clear();
        SkinCollection* skins = Collection(c.ids);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, c.error))
            << testing::PrintToString(log.Texts(LogLevel::Error));
        // With an empty list there is nothing to select, so the stored selection 5 has to stay as
        // it was: the list may be filled again later. The other cases fall back to the first
        // listed skin and store it.
        if (c.selected == INT_MIN) {
            EXPECT_EQ(skins->SelectedSkin(), nullptr);
            EXPECT_EQ(skins->UnlockedStates(), nullptr);
            EXPECT_FALSE(Save().HasKey(test::UNLOCK_KEY)) << "nothing written";
            EXPECT_TRUE(skins->IsUnlockCompleted()) << "nothing left to award";
        } else {
            ASSERT_NE(skins->SelectedSkin(), nullptr);
            EXPECT_EQ(skins->SelectedSkin()->Id, c.selected);
            // The repeated id 2 in {1, 2, 2, 3} takes one place in the dictionary, so that case
            // also ends with three skins.
            EXPECT_EQ(skins->SkinSetDic().size(), 3u);
        }
        if (c.storedId) {
            EXPECT_EQ(Save().GetInt(test::SELECTED_KEY, -1), *c.storedId);
        }
        // Removes this case's collection. If it were still alive, the next one would count as a
        // second collection and remove itself.
        Restart();
    }
}

TEST_F(SkinCollectionTest, UnreadableStatesPlayTheDefaultsAndStayUntilTheFirstRealChange) {
    Save().SetString(test::UNLOCK_KEY, "one*bad*text");
    // An older copy already holds the first name, so the text found now must go to '.corrupt.2'
    // and leave that copy alone.
    Save().SetString(std::string(test::UNLOCK_KEY) + ".corrupt", "an earlier bad text");
    SkinCollection* skins = Collection({1, 2, 3});
    EXPECT_EQ(*skins->UnlockedStates(), (States{{1, true}, {2, false}, {3, false}}));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "the defaults are played"));
    EXPECT_EQ(Save().GetString(test::UNLOCK_KEY), "one*bad*text") << "not overwritten at creation";
    EXPECT_EQ(Save().GetString(std::string(test::UNLOCK_KEY) + ".corrupt"), "an earlier bad text");
    EXPECT_EQ(Save().GetString(std::string(test::UNLOCK_KEY) + ".corrupt.2"), "one*bad*text");

    Restart();  // read again: kept aside once, not twice
    skins = Collection({1, 2, 3});
    // The second start reads the same bad text, finds it already kept under '.corrupt.2' and adds
    // no third copy. Without that comparison each start of the game would add another entry.
    EXPECT_FALSE(Save().HasKey(std::string(test::UNLOCK_KEY) + ".corrupt.3"));
    // This is the first write to the key since the text was found unreadable. It stores the
    // default states together with the new unlock, which is why skin 1 is true as well.
    skins->Unlock(3);
    EXPECT_EQ(Stored(), (States{{1, true}, {2, false}, {3, true}})) << "the first change replaces it";
}

TEST_F(SkinCollectionTest, CollectionsSharingAKeyWriteNothingOverEachOther) {
    SkinCollection* skins = Collection({1, 2});
    skins->Unlock(2);
    skins->Select(2);
    log.Clear();
    // An image setter authored with the collection's unlock key.
    engine::GameObject& setter = Build({{"name", "Images"},
                                        {"components",
                                         {{{"type", "SkinImageSetter"},
                                           {"fields",
                                            {{"_unlockStatePrefsKey", test::UNLOCK_KEY},
                                             {"_selectedIndexPrefsKey", "ImageSelected"},
                                             {"_skinSets", {{{"Id", 1}}, {{"Id", 5}}}}}}}}}});
    EXPECT_TRUE(
        log.ContainsFragment(LogLevel::Error, "the store key 'TestSkinUnlocks' belongs to another skin"));
    // The setter lost the claim to the key, so its unlock must not reach the store. If it did, an
    // entry for skin 5 would appear in the collection's states. Its selection key stays unwritten
    // too, although nobody else uses that one.
    setter.GetComponent<SkinImageSetter>()->Unlock(5);
    EXPECT_EQ(Stored(), (States{{1, true}, {2, true}})) << "the collection's save is intact";
    EXPECT_FALSE(Save().HasKey("ImageSelected"));

    Restart();  // one collection whose two values share a key
    log.Clear();
    // The states are stored as text and the selection as a number, so under one key each write
    // would destroy the other. Neither is written, but the collection still works in memory with
    // its first skin selected.
    skins = Collection({1, 2}, "OneKey", "OneKey");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "share the store key 'OneKey'"));
    EXPECT_FALSE(Save().HasKey("OneKey"));
    EXPECT_EQ(skins->SelectedSkinId(), 1);
}

}  // namespace
