// The same scripted scene, run twice in fresh engines, ends in bit-identical poses.
#include <cstring>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

/// Walks a character along x by writing its pose every frame, as the game does.
class Walk : public Component {
    ENGINE_COMPONENT(Walk)
protected:
    void LateUpdate() override {
        const float dt = GetEngine().Time().deltaTime;
        GetTransform().SetPosition(GetTransform().Position() + glm::vec3(1.1f * dt, 0.3f * dt, 0));
    }
};

// Builds its own engine stack on each call, so the second run starts with nothing left from the
// first. Returns seven floats per body, position x, y, z and then rotation w, x, y, z, in the
// order the bodies were created: six boards, then four characters, 70 floats in all.
std::vector<float> RunScript() {
    EngineStack stack({.Physics = true, .PhysicsRules = PhysicsSettings{}});
    Engine& engine = stack.GetEngine();
    auto box = [&](glm::vec3 at, glm::vec3 size) -> GameObject& {
        GameObject& o = engine.CreateGameObject("Box");
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    };
    box({0, -1, 0}, {30, 1, 1});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject& board = box({-6.0f + 2.5f * static_cast<float>(i), 3, 0}, {1, 1, 1});
        board.GetTransform().SetLocalScale({2, 0.2f, 1});
        bodies.push_back(&board.AddComponent<RigidBody>());
        // Anchors are given in the board's unscaled space, so -0.5 is the left end: 1 unit from
        // the centre of a board 2 long.
        board.AddComponent<HingeJoint>().SetAnchor({-0.5f, 0, 0});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& character = engine.CreateGameObject("Character");
        character.GetTransform().SetPosition({-5.0f + 3.0f * static_cast<float>(i), 6, 0});
        character.GetTransform().SetEulerAngles({0, 90, 0});
        character.AddComponent<CapsuleCollider>().SetRadius(0.3f);
        auto& body = character.AddComponent<RigidBody>();
        body.SetFreezeRotation(true);
        character.AddComponent<Walk>();
        bodies.push_back(&body);
    }
    GameObject& bullet = box({-8, 0, 0}, {0.1f, 0.1f, 0.1f});
    bullet.GetComponent<BoxCollider>()->SetTrigger(true);
    for (int frame = 0; frame < 180; ++frame) {
        engine.Frame(1.0f / 60.0f);
        bullet.GetTransform().SetPosition(bullet.GetTransform().Position() + glm::vec3(0.2f, 0, 0));
        // Boards are pushed before characters, so index 2 is the third board. Its hinge moves to
        // the other end after frame 60 has run, and the change first counts in frame 61.
        if (frame == 60) bodies[2]->GetGameObject().GetComponent<HingeJoint>()->SetAnchor({0.5f, 0, 0});
    }
    std::vector<float> poses;
    for (RigidBody* body : bodies) {
        const glm::vec3 p = body->GetTransform().Position();
        const glm::quat q = body->GetTransform().Rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
}

}  // namespace

TEST(Determinism, SameScriptGivesBitIdenticalPoses) {
    const std::vector<float> first = RunScript();
    const std::vector<float> second = RunScript();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes lets no tolerance in: a difference in the last bit fails. The size check
    // above keeps the read inside both arrays.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Index 1 is the y of the first board, which starts at 3. Without this check two runs in which
    // nothing moved would pass as well.
    EXPECT_NE(first[1], 3.0f) << "the scene did move";
}
