/*
 * Passes each physics step and each settings change on to the worlds of the loaded scenes,
 * skipping scenes without one. A world made later fetches the settings itself through TryCurrent,
 * so at most one instance may exist at a time.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cassert>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

PhysicsSystem* g_current = nullptr;

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, PhysicsSettings settings)
    : _engine(engine), _settings(settings) {
    assert(!g_current && "one physics system at a time");
    g_current = this;
    _engine.AddSystem(*this);
    // Worlds made before this system started with default settings, so they get the current ones
    // here.
    SetSettings(_settings);
}

PhysicsSystem::~PhysicsSystem() {
    _engine.RemoveSystem(*this);
    g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::TryCurrent() {
    return g_current;
}

void PhysicsSystem::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    for (Scene* scene : _engine.LoadedScenes())
        if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>()) world->SetSettings(_settings);
}

void PhysicsSystem::PhysicsStep(float dt) {
    for (Scene* scene : _engine.LoadedScenes())
        if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>()) world->Step(dt);
}

}  // namespace engine
