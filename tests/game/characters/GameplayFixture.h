#pragma once
// A running engine with real physics (the project's layer settings) and the
// real templates of assets/templates, for the character and gimmick scenario
// tests. One frame is one physics step (0.02 s) unless a test says otherwise.
//
//   class MyTest : public zorvell::test::GameplayTest {};
//   TEST_F(MyTest, ...) {
//       Block("Floor", {0, -0.25f, 0}, {20, 0.5f, 1});
//       Player& player = SpawnPlayer({0, 0.05f, 0}, 90);
//       RunFor(1.0f);
//   }

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/Player.h"
#include "game/hazards/GimmickComponents.h"

namespace zorvell::test {

/// Registers the engine's and these components and points the assets at the source tree (once).
inline void PrepareAssets() {
    static const bool prepared = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        RegisterCharacterComponents(registry);
        RegisterGimmickComponents(registry);
        const char* env = std::getenv("ZORVELL_ASSETS");
        engine::Assets::SetRoot(env && *env ? std::string(env) : std::string(ZORVELL_SOURCE_DIR "/assets"));
        return true;
    }();
    (void)prepared;
}

/// The project's physics settings (assets/settings/physics.json).
inline engine::PhysicsSettings ProjectPhysicsSettings() {
    PrepareAssets();
    return engine::PhysicsSettings::LoadFile(engine::Assets::Root() / engine::PhysicsSettings::FILE_PATH);
}

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float FRAME = engine::Engine::FIXED_STEP;

    GameplayTest() : physics(engine, ProjectPhysicsSettings()) {}

    engine::Engine engine;
    engine::PhysicsSystem physics;

    /// A copy of the template at `path` at a world pose (Euler degrees); a failure when it does not load.
    engine::GameObject& Spawn(std::string_view path, const glm::vec3& position, const glm::vec3& euler = {}) {
        const engine::GameObject* original = engine::Assets::LoadTemplate(path);
        if (!original) {
            ADD_FAILURE() << "template " << path << " does not load";
            return engine.CreateGameObject("missing");
        }
        return engine.Instantiate(*original, position, engine::EulerToQuat(euler));
    }
    /// The player template facing yaw `yaw` (90 walks towards +x, 270 towards −x).
    Player& SpawnPlayer(const glm::vec3& position, float yaw = 90.0f) {
        engine::GameObject& object = Spawn("Characters/Player", position, {0.0f, yaw, 0.0f});
        Player* player = object.GetComponent<Player>();
        if (!player) ADD_FAILURE() << "the player template has no Player";
        return *player;
    }
    /// A static box collider centred at `center` with world size `size`.
    engine::GameObject& Block(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                              int layer = 0, std::string_view tag = "Untagged", bool trigger = false) {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.SetLayer(layer);
        object.SetTag(std::string(tag));
        object.GetTransform().SetPosition(center);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }
    /// A wide floor whose top is at y = `top`.
    engine::GameObject& Floor(float top = 0.0f) {
        return Block("Floor", {0.0f, top - 0.25f, 0.0f}, {40, 0.5f, 1});
    }

    void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
    /// Frames until `seconds` of game time have passed.
    void RunFor(float seconds, float dt = FRAME) { Frames(static_cast<int>(std::lround(seconds / dt)), dt); }
    /// Frames until `done` holds (checked after each frame) or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = FRAME) {
        const int limit = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < limit; ++i) {
            engine.Frame(dt);
            if (done()) return true;
        }
        return false;
    }
    float Now() const { return engine.Time().time; }
};

}  // namespace zorvell::test
