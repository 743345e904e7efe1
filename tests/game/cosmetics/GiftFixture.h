#pragma once
// The game scene with its gift progress bar, award panels and colour themes,
// started at a chosen number of cleared levels. Every level plays the test
// stage that walks to the door, so a level is cleared by waiting.
//
//   class MyTest : public test::GiftFixture {};
//   TEST_F(MyTest, ...) { StartAt(2); ClearLevel(); Frames(1); EXPECT_TRUE(PanelOpen()); }

#include <gtest/gtest.h>

#include "game/core/ClearedLevel.h"
#include "game/core/LevelLoopFixture.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/ServedConfig.h"
#include "game/cosmetics/PresentProgress.h"
#include "game/cosmetics/SkinCollection.h"
#include "game/cosmetics/SkinGetPanel.h"

namespace zorvell::test {

class GiftFixture : public LevelLoopFixture {
protected:
    GiftFixture() {
        for (int id : {4, 5, 6}) AddStage(id, 1);
        for (int id : {1, 2, 3}) AddStage(id, 1);
    }

    /// Starts the game scene with `cleared` levels in the save and the served `pattern`.
    void StartAt(int cleared, int pattern = 1) {
        ClearedLevel::SetValue(cleared);
        LoadGame();
        ServedConfig served;
        served.Set("SkinProgressABPattern", pattern);
        RemoteConfigDataStore::Instance()->ApplyValues(served);
        Frames(1);
    }
    /// A restart of the app with a fresh skin collection, then StartAt.
    void RestartAt(int cleared, int pattern = 1) {
        StopGame();
        OpenSave();
        Save().DeleteKey("PlayerSkinUnlockStates");
        Save().DeleteKey("PlayerSkinId");
        StartAt(cleared, pattern);
    }
    /// Runs until the level in play is cleared (the goal's frame has run).
    void ClearLevel() { ASSERT_TRUE(WaitFor("goal", 20.0f)); }

    SkinCollection& Skins() { return *SkinCollection::Singleton.Get(); }
    PresentProgress* Progress() {
        engine::GameObject* bar = Object("Canvas/GiftProgress");
        return bar ? bar->GetComponent<PresentProgress>() : nullptr;
    }
    SkinGetPanel& Panel(const char* name = "SkinGetPanel") {
        return *Object(std::string("GiftCanvas/") + name)->GetComponent<SkinGetPanel>();
    }
    bool PanelOpen(const char* name = "SkinGetPanel") { return IsShown(std::string("GiftCanvas/") + name); }
    bool NoThanksShown(const char* name = "SkinGetPanel") {
        return IsShown(std::string("GiftCanvas/") + name + "/NoThanksButton");
    }
    /// Opens the panel as the award check does and runs its first frame.
    void OpenPanel(const char* name = "SkinGetPanel") {
        Panel(name).GetGameObject().SetActive(true);
        Frames(1);
    }
};

}  // namespace zorvell::test
