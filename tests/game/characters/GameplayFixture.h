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

#include "common/AssetRoot.h"
#include "common/EngineStack.h"
#include "common/VectorMatchers.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/Player.h"
#include "game/hazards/HazardComponents.h"

namespace zorvell::test {

/// The characters' and the hazards' components, which these tests spawn.
inline void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
    RegisterCharacterComponents(registry);
    RegisterHazardComponents(registry);
}

using engine::test::Near;

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float FRAME = engine::Engine::FIXED_STEP;

    engine::test::EngineStack stack{{.Assets = engine::test::AssetsDir(),
                                     .RegisterComponents = RegisterGameplayComponents,
                                     .Physics = true}};
    engine::Engine& engine = stack.GetEngine();
    engine::PhysicsSystem& physics = stack.Physics();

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
