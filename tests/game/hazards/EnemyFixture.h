#pragma once
// Scenario set-up for the enemy tests: the gameplay fixture (real engine,
// real physics with the project's layer settings, real templates) plus the
// enemy components and a few builders for the things enemies look at.
//
//   class MyTest : public zorvell::test::EnemyTest {};
//   TEST_F(MyTest, ...) {
//       Floor();
//       Agent& agent = SpawnAgent({0, 0, 0});
//       Target({3, 0.5f, 0});          // a stand-in character on the Player layer
//       RunFor(1.0f);
//   }

#include <gtest/gtest.h>

#include <cstdio>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/VectorMatchers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/GameplayFixture.h"
#include "game/core/LayerNo.h"
#include "game/cutting/CuttingComponents.h"
#include "game/hazards/Agent.h"
#include "game/hazards/Animal.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/Cannon.h"

namespace zorvell::test {

/// Registers the board components besides what the gameplay fixture registers (once).
inline void PrepareEnemyAssets() {
    static const bool prepared = [] {
        RegisterCuttingComponents(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)prepared;
}

/// "#RRGGBB" as an opaque RGBA colour, components 0–1.
inline glm::vec4 Hex(const char* text) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(text + 1, "%02x%02x%02x", &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

using engine::test::SameColor;

class EnemyTest : public GameplayTest {
protected:
    /// The burnt colours every enemy template uses.
    static glm::vec4 FiredColor() { return Hex("#2B2220"); }
    static glm::vec4 FiredEmission() { return Hex("#3A0E00"); }

    EnemyTest() { PrepareEnemyAssets(); }

    /// The gunman template, facing the camera (yaw 180) unless told otherwise.
    Agent& SpawnAgent(const glm::vec3& position, float yaw = 180.0f) {
        return Get<Agent>(Spawn("Enemies/Agent", position, {0.0f, yaw, 0.0f}));
    }
    /// The cannon template facing +x (yaw 90) unless told otherwise.
    Cannon& SpawnCannon(const glm::vec3& position, float yaw = 90.0f) {
        return Get<Cannon>(Spawn("Enemies/Cannon", position, {0.0f, yaw, 0.0f}));
    }
    /// An animal template ("Enemies/Wolf", "Enemies/Boar") facing +x unless told otherwise.
    Animal& SpawnAnimal(std::string_view path, const glm::vec3& position, float yaw = 90.0f) {
        return Get<Animal>(Spawn(path, position, {0.0f, yaw, 0.0f}));
    }
    /// A flying bullet from the bullet template, facing yaw `yaw` (90 flies towards +x).
    Bullet& SpawnBullet(const glm::vec3& position, float yaw = 90.0f) {
        return Get<Bullet>(Spawn("Enemies/Bullet", position, {0.0f, yaw, 0.0f}));
    }
    /// A static stand-in character on the Player layer, 0.4 wide and 1 high, standing at `foot`.
    engine::GameObject& Target(const glm::vec3& foot, int layer = LayerNo::PLAYER) {
        return Block("Target", foot + glm::vec3(0.0f, 0.5f, 0.0f), {0.4f, 1.0f, 1.0f}, layer);
    }
    /// The board template standing upright at `center` (`thickness` across x), held in place.
    engine::GameObject& UprightBoard(const glm::vec3& center, float thickness = 0.2f, float height = 1.4f) {
        engine::GameObject& board = Spawn("Boards/Board", center, {0.0f, 0.0f, 90.0f});
        board.GetTransform().SetLocalScale({height, thickness, 0.4f});
        if (auto* rb = board.GetComponent<engine::RigidBody>()) rb->SetKinematic(true);
        return board;
    }
    /// A player template standing on a needle at `position` and left there until it has died.
    Player& DeadPlayer(const glm::vec3& position) {
        Spawn("Gimmicks/Needle", position);
        Player& player = SpawnPlayer(position + glm::vec3(0.0f, 0.35f, 0.0f), 90.0f);
        const bool died = RunUntil([&] { return player.IsDead().Value(); }, 2.0f);
        EXPECT_TRUE(died) << "the player on the needle did not die";
        return player;
    }

    /// Destroys every object of the scene and runs one frame, between the cases of a table.
    void ClearScene() {
        for (engine::GameObject* root : engine.ActiveScene().Roots()) engine::Engine::Destroy(*root);
        Frames(1);
    }

    /// The bullets flying or stopped in the scene (the inactive ones at the muzzles excluded).
    std::vector<Bullet*> Bullets() const { return engine.FindObjectsOfType<Bullet>(); }

    /// Colours of the materials of the renderer `_renderer` names on the enemy (its Model child).
    static std::vector<glm::vec4> MaterialColors(const engine::GameObject& enemy) {
        std::vector<glm::vec4> colors;
        const auto* renderer = enemy.GetComponentInChildren<engine::MeshRenderer>();
        if (!renderer) return colors;
        for (const engine::Material* material : renderer->SharedMaterials())
            colors.push_back(material ? material->Color() : glm::vec4(0.0f));
        return colors;
    }
    /// Name of the animator state playing on the enemy's model.
    static std::string State(const engine::GameObject& enemy) {
        const auto* animator = enemy.GetComponentInChildren<engine::Animator>();
        return animator ? animator->CurrentStateName() : std::string();
    }
    static engine::ParticleSystem* Blood(const engine::GameObject& enemy) {
        engine::Transform* blood = enemy.GetTransform().Find("Blood");
        return blood ? blood->GetGameObject().GetComponent<engine::ParticleSystem>() : nullptr;
    }

private:
    template <class T>
    T& Get(engine::GameObject& object) {
        T* found = object.GetComponent<T>();
        if (!found) {
            ADD_FAILURE() << object.Name() << " has no " << T::TYPE_NAME;
            found = &object.AddComponent<T>();
        }
        return *found;
    }
};

}  // namespace zorvell::test
