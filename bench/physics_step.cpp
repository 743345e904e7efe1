// One physics step of a stage-like scene: 200 hinged boards and 20 falling,
// walking characters. Reports the engine's step (sync from transforms, Box2D
// step, write-back, trigger pass, event delivery) against Box2D's own step
// time from b2World::GetProfile() in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

/// Counts the contact events its character receives.
class EventCounter : public Component, public CollisionHandler {
    ENGINE_COMPONENT(EventCounter)
public:
    // One total for collisions and triggers; a repeated enter event counts again.
    int events = 0;
    void OnCollisionEnter(const Collision&) override { ++events; }
    void OnTriggerEnter(Collider&) override { ++events; }
};

// Entry i of both vectors describes the same walker, so they must grow together. The transforms
// belong to the engine's objects, so the engine has to outlive the stage.
struct Stage {
    std::vector<Transform*> characters;
    std::vector<float> directions;
};

Stage BuildStage(Engine& engine) {
    Stage stage;
    GameObject& floor = engine.CreateGameObject("Floor");
    floor.GetTransform().SetPosition({30, -2, 0});
    floor.AddComponent<BoxCollider>().SetSize({200, 1, 1});
    for (int i = 0; i < 200; ++i) {
        // Twenty columns and ten rows. Board 45 is column 5, row 2, and lands at x 15, y 8.
        const int column = i % 20;
        const int row = i / 20;
        GameObject& board = engine.CreateGameObject("Board");
        board.SetLayer(9);
        board.GetTransform().SetPosition(
            {3.0f * static_cast<float>(column), 3.0f + 2.5f * static_cast<float>(row), 0});
        board.GetTransform().SetLocalScale({2, 0.2f, 1});
        board.AddComponent<RigidBody>();
        board.AddComponent<BoxCollider>();
        board.AddComponent<HingeJoint>().SetAnchor({-0.5f, 0, 0});
        // Boards 0, 3, ... 198 get a second hinge at the mirrored anchor: 67 boards, which makes
        // 267 hinges in all.
        if (i % 3 == 0) board.AddComponent<HingeJoint>().SetAnchor({0.5f, 0, 0});
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& character = engine.CreateGameObject("Character");
        character.SetLayer(13);
        // Starts above the top row (y 25.5) and halfway between the columns' x positions: 1.5, 4.5
        // and so on.
        character.GetTransform().SetPosition({1.5f + 3.0f * static_cast<float>(i), 30, 0});
        character.GetTransform().SetEulerAngles({0, 90, 0});
        auto& capsule = character.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.25f);
        capsule.SetHeight(1.0f);
        // Keeps the capsules from tipping over when they hit a board.
        character.AddComponent<RigidBody>().SetFreezeRotation(true);
        character.AddComponent<EventCounter>();
        stage.characters.push_back(&character.GetTransform());
        stage.directions.push_back(i % 2 ? 1.0f : -1.0f);
    }
    return stage;
}

void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    PhysicsSystem physics(engine);
    Stage stage = BuildStage(engine);
    engine.Frame(0.0f);  // first-frame pass: the handlers start
    PhysicsWorld& world = engine.ActiveScene().Extension<PhysicsWorld>();

    double engineSeconds = 0.0;
    double box2dMilliseconds = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // The walkers' per-frame pose writes, outside the timed step.
        for (std::size_t i = 0; i < stage.characters.size(); ++i) {
            // True at step 0 as well, so the stored directions are reversed before the first move:
            // walker 0, stored as -1, sets off towards positive x. After that the walkers turn
            // every 250 steps.
            if (steps % 250 == 0) stage.directions[i] = -stage.directions[i];
            Transform& t = *stage.characters[i];
            // Moves x at 1.1 units per second and keeps the y that the last step wrote back.
            t.SetPosition(t.Position() + glm::vec3(stage.directions[i] * 1.1f * Engine::FIXED_STEP, 0, 0));
        }
        const auto start = std::chrono::steady_clock::now();
        physics.PhysicsStep(Engine::FIXED_STEP);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        // The benchmark is registered with UseManualTime, so this value is what counts as the
        // iteration's time.
        state.SetIterationTime(seconds);
        engineSeconds += seconds;
        // Box2D's profile describes its latest step, in milliseconds, so it has to be read after
        // each PhysicsStep.
        box2dMilliseconds += world.Box2DWorld().GetProfile().step;
        ++steps;
    }
    // Seconds times 1e6 and milliseconds times 1e3 both give microseconds: 0.3 s over 1500 steps
    // is 200 µs per step.
    const double engineUs = engineSeconds * 1e6 / static_cast<double>(steps);
    const double box2dUs = box2dMilliseconds * 1e3 / static_cast<double>(steps);
    state.counters["engine_step_us"] = engineUs;
    state.counters["box2d_step_us"] = box2dUs;
    state.counters["overhead_ratio"] = engineUs / box2dUs;
}

}  // namespace

// The fixed count makes runs comparable: each covers the same 1500 steps, with the walkers turning
// at steps 0, 250, ... 1250.
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
