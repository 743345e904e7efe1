#pragma once
// The physics step in the frame loop: an EngineSystem that steps the physics
// world of every loaded scene once per fixed step (0.02 s) and holds the
// project's physics settings. Create one after the engine and destroy it
// before the engine:
//
//   Engine engine;
//   PhysicsSystem physics(engine, PhysicsSettings::LoadFile(root / PhysicsSettings::FILE_PATH));

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class PhysicsSystem final : public EngineSystem {
public:
    /// Registers itself with `engine` and gives its settings to the worlds already made.
    explicit PhysicsSystem(Engine& engine, PhysicsSettings settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The running physics system, or null.
    static PhysicsSystem* TryCurrent();

    const PhysicsSettings& Settings() const { return _settings; }
    /// Replaces the settings of every world, loaded now or later.
    void SetSettings(const PhysicsSettings& settings);

    /// Steps the active scene's world, then the world of the objects that survive loads.
    void PhysicsStep(float dt) override;

private:
    Engine& _engine;
    PhysicsSettings _settings;
};

}  // namespace engine
