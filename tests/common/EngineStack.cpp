/*
 * Assembles an engine and the systems a test asks for, and takes them apart again. The constructor
 * registers component types and sets the asset root and screen size before it creates the engine,
 * then passes each requested system to the same Add call a fixture can use later. Each system is
 * built on the engine and must go before it, so the destructor releases them in reverse order of
 * the constructor. Accessors record a test failure when their part was never added.
 */
#include "common/EngineStack.h"

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// Fills the one global registry, so the types outlive any single stack. A null function registers
// the engine's types alone.
void RegisterStackComponents(void (*registerComponents)(ComponentRegistry&)) {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    if (registerComponents) registerComponents(registry);
}

EngineStack::EngineStack(EngineStackDef def) {
    RegisterStackComponents(def.RegisterComponents);
    // Must come before AddPhysics, which without given rules loads its settings from below this
    // root.
    if (!def.Assets.empty()) Assets::SetRoot(def.Assets);
    if (def.ScreenSize) Screen::SetSize(*def.ScreenSize);

    _engine = std::make_unique<Engine>();
    if (def.Events) AddEvents();
    if (def.Physics) AddPhysics(std::move(def.PhysicsRules));
    if (def.Render) AddRender();
    if (def.Ui) AddUi();
}

EngineStack::~EngineStack() {
    // Systems leave the frame loop before the engine goes.
    _ui.reset();
    _render.reset();
    _physics.reset();
    // The run events are released after this, as a member, so the stack's share of them outlasts
    // the engine they are registered with.
    _engine.reset();
}

PhysicsSystem& EngineStack::AddPhysics(std::optional<engine::PhysicsSettings> settings) {
    EXPECT_FALSE(_physics) << "the stack has its physics already";
    // Given settings win and no file is read; the asset root matters only when they are empty.
    if (!settings) settings = PhysicsSettings::LoadFile(Assets::Root() / PhysicsSettings::FILE_PATH);
    _physics = std::make_unique<PhysicsSystem>(*_engine, *settings);
    return *_physics;
}

UiSystem& EngineStack::AddUi() {
    EXPECT_FALSE(_ui) << "the stack has its UI already";
    _ui = std::make_unique<UiSystem>(*_engine);
    return *_ui;
}

RenderSystem& EngineStack::AddRender() {
    EXPECT_FALSE(_render) << "the stack has its render system already";
    _render = std::make_unique<RenderSystem>(*_engine);
    return *_render;
}

RunEvents& EngineStack::AddEvents() {
    _events = std::make_shared<RunEvents>();
    _engine->GetServices().Register<RunEvents>(_events);
    return *_events;
}

PhysicsSystem& EngineStack::Physics() {
    if (!_physics) ADD_FAILURE() << "the stack has no physics (EngineStackDef::Physics)";
    return *_physics;
}
UiSystem& EngineStack::Ui() {
    if (!_ui) ADD_FAILURE() << "the stack has no UI (EngineStackDef::Ui)";
    return *_ui;
}
RenderSystem& EngineStack::Render() {
    if (!_render) ADD_FAILURE() << "the stack has no render system (EngineStackDef::Render)";
    return *_render;
}
RunEvents& EngineStack::Events() {
    if (!_events) ADD_FAILURE() << "the stack has no run events (EngineStackDef::Events)";
    return *_events;
}

// Steps the engine synchronously with a fixed `dt`, so 10 frames of 0.02 advance it by 0.2 s
// whatever the real time. A count of zero or less runs nothing.
void EngineStack::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) _engine->Frame(dt);
}

}  // namespace engine::test
