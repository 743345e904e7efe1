#pragma once
// Skin collections built from JSON like the game scene authors them, on a
// running engine over a real SQLite save in a temporary directory. A restart
// tears the engine down and opens the save again.
//
//   SkinCollection& skins = Collection({4, 2, 9});
//   Restart();
//   SkinCollection& again = Collection({4, 2, 9, 5});

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/core/GameFixture.h"
#include "game/cosmetics/PrefsUtility.h"
#include "game/cosmetics/SkinCollection.h"
#include "game/cosmetics/SkinImageSetter.h"

namespace zorvell::test {

inline constexpr const char* UNLOCK_KEY = "TestSkinUnlocks";
inline constexpr const char* SELECTED_KEY = "TestSkinSelected";

class SkinFixture : public GameFixture {
protected:
    SkinFixture() {
        _stackDef.RegisterComponents = RegisterGameComponents;
        engine::test::RegisterStackComponents(RegisterGameComponents);
        engine::Assets::SetRoot(engine::test::AssetsDir());
    }

    /// Builds the objects of `entry` (one object entry) into the active scene; creation calls run.
    engine::GameObject& Build(const nlohmann::json& entry) {
        engine::LoadErrors errors("test");
        auto root = engine::Assets::ReadTemplateText(entry.dump(), errors);
        EXPECT_NE(root, nullptr) << (errors.Empty() ? "" : errors.Lines().front());
        engine::GameObject* built = root.get();
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        roots.push_back(std::move(root));
        Engine().Adopt(std::move(roots), &Engine().ActiveScene());
        return *built;
    }

    /// A SkinCollection of these ids (no templates, no icons) under the given keys.
    SkinCollection* Collection(const std::vector<int>& ids, const std::string& unlockKey = UNLOCK_KEY,
                               const std::string& selectedKey = SELECTED_KEY) {
        nlohmann::json sets = nlohmann::json::array();
        for (int id : ids) sets.push_back({{"Id", id}});
        engine::GameObject& object = Build({{"name", "Skins"},
                                            {"components",
                                             {{{"type", "SkinCollection"},
                                               {"fields",
                                                {{"_unlockStatePrefsKey", unlockKey},
                                                 {"_selectedIndexPrefsKey", selectedKey},
                                                 {"_skinSets", sets}}}}}}});
        return object.GetComponent<SkinCollection>();
    }

    void Restart() {
        StopEngine();
        OpenSave();
    }

    /// The unlock states stored under `key`, read back through PrefsUtility.
    std::map<int, bool> Stored(const std::string& key = UNLOCK_KEY) {
        auto loaded = PrefsUtility::LoadDict(key, std::make_shared<const std::map<int, bool>>());
        EXPECT_TRUE(loaded) << key;
        return loaded ? *loaded.Value() : std::map<int, bool>{};
    }

    engine::LogCapture log;
};

}  // namespace zorvell::test
