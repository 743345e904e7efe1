#pragma once
// A ready engine with its scene, as the game's host builds one but without
// the platform: the engine's component types (and a module's, when given)
// registered, the asset root and the screen size when given, the engine, and
// the frame-loop systems a test asks for. Systems can be added later (a fixture
// that registers services first); everything is torn down in the host's
// order, systems before the engine.
//
//   engine::test::EngineStack stack({.Assets = engine::test::AssetsDir(), .Physics = true, .Ui = true});
//   stack.GetEngine().CreateGameObject("Floor").AddComponent<engine::BoxCollider>();
//   stack.Frames(10);
//
// The save is not part of it: a fixture that needs one opens it first and
// closes it after the stack (GameFixture, CuttingFixture).

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {
class ComponentRegistry;
class PhysicsSystem;
class RenderSystem;
class RunEvents;
class UiSystem;
}  // namespace engine

namespace engine::test {

struct EngineStackDef {
    /// Asset root to set; empty: the root stays as it is.
    std::filesystem::path Assets{};
    /// Screen size to set, pixels; empty: the size stays as it is.
    std::optional<glm::ivec2> ScreenSize{};
    /// Registers a module's component types besides the engine's (physics, render, UI).
    void (*RegisterComponents)(ComponentRegistry&) = nullptr;
    /// The physics system; with `PhysicsRules` empty, on the asset root's settings/physics.json.
    bool Physics = false;
    std::optional<engine::PhysicsSettings> PhysicsRules{};
    /// The UI system (pointer events, layout).
    bool Ui = false;
    /// The render system (draw lists).
    bool Render = false;
    /// A run-event sink registered as a service.
    bool Events = false;
};

/// Registers the engine's component types (physics, render, UI) and, when
/// given, a module's; EngineStack does it when built, a fixture that reads
/// templates before its engine exists calls it first.
void RegisterStackComponents(void (*registerComponents)(ComponentRegistry&) = nullptr);

class EngineStack {
public:
    explicit EngineStack(EngineStackDef def = {});
    ~EngineStack();
    EngineStack(const EngineStack&) = delete;
    EngineStack& operator=(const EngineStack&) = delete;

    Engine& GetEngine() { return *_engine; }
    /// The systems; each must have been asked for (def or Add…).
    PhysicsSystem& Physics();
    UiSystem& Ui();
    RenderSystem& Render();
    RunEvents& Events();

    /// Adds the physics system, on `settings` or (empty) the asset root's physics settings.
    PhysicsSystem& AddPhysics(std::optional<engine::PhysicsSettings> settings = std::nullopt);
    UiSystem& AddUi();
    RenderSystem& AddRender();
    RunEvents& AddEvents();

    /// Runs `count` frames of `dt` seconds.
    void Frames(int count, float dt = Engine::FIXED_STEP);

private:
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<PhysicsSystem> _physics;
    std::unique_ptr<RenderSystem> _render;
    std::unique_ptr<UiSystem> _ui;
    std::shared_ptr<RunEvents> _events;
};

}  // namespace engine::test
