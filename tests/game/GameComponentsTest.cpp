// Each game folder's registration function registers exactly the components
// that folder declares, so a new component cannot be left out of the asset
// loader, and the game's registration is all of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ads/AdsComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/CoreComponents.h"
#include "game/cosmetics/CosmeticsComponents.h"
#include "game/cutting/CuttingComponents.h"
#include "game/hazards/HazardComponents.h"
#include "game/services/ServicesComponents.h"

namespace zorvell {
namespace {

using Names = std::set<std::string>;

// The type names of the components declared (ENGINE_COMPONENT at the start of a line) in src/game/<folder>/.
Names DeclaredIn(const std::string& folder) {
    static const std::string DECLARATION = "ENGINE_COMPONENT(";
    Names names;
    const std::filesystem::path dir = std::filesystem::path(ZORVELL_SOURCE_DIR) / "src/game" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line.compare(start, DECLARATION.size(), DECLARATION) != 0)
                continue;
            const std::size_t name = start + DECLARATION.size();
            names.insert(line.substr(name, line.find(')', name) - name));
        }
    }
    return names;
}

Names Registered(void (*registerFolder)(engine::ComponentRegistry&)) {
    engine::ComponentRegistry registry;
    registerFolder(registry);
    const auto names = registry.Names();
    return {names.begin(), names.end()};
}

TEST(GameComponents, EachFolderRegistersWhatItDeclaresAndTheGameRegistersThemAll) {
    const struct {
        const char* folder;
        void (*registerFolder)(engine::ComponentRegistry&);
    } folders[] = {
        {"core", RegisterCoreComponents},           {"ads", RegisterAdsComponents},
        {"cosmetics", RegisterCosmeticsComponents}, {"characters", RegisterCharacterComponents},
        {"cutting", RegisterCuttingComponents},     {"hazards", RegisterHazardComponents},
        {"services", RegisterServicesComponents},
    };
    Names all;
    for (const auto& [folder, registerFolder] : folders) {
        const Names declared = DeclaredIn(folder);
        EXPECT_FALSE(declared.empty()) << folder;
        EXPECT_EQ(Registered(registerFolder), declared) << "game/" << folder;
        all.insert(declared.begin(), declared.end());
    }
    EXPECT_EQ(Registered(RegisterGameComponents), all);
}

}  // namespace
}  // namespace zorvell
