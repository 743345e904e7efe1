/*
 * Owns the active and the persistent scene, drives the frames and delivers the life-cycle calls of
 * components. New trees go through Adopt, which links them in, lists their components in _registry
 * and then wakes the active ones; the frame passes walk that list by index. Destruction runs its
 * hooks at once but parks the memory in the _dead lists until CollectGarbage at the end of the
 * frame, or the destructor, frees it. Raw pointers held by a running pass therefore outlive a
 * Destroy made by a hook.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/ObjectCopier.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Set by the constructor and cleared as the destructor's last step; null means no engine, which
// TryCurrent reports and Current asserts against.
Engine* g_current = nullptr;

// Pre-order list of the objects of a subtree (snapshot, so hooks may change the tree).
std::vector<GameObject*> Subtree(GameObject& root, bool onlyActiveSelf) {
    std::vector<GameObject*> objects;
    root.VisitTree(!onlyActiveSelf, [&](const GameObject& o) {
        objects.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    return objects;
}

// A snapshot, because a hook may add or destroy components while the caller loops. A destroyed one
// stays readable in _deadComponents, so callers test IsAlive before using an entry.
std::vector<Component*> ComponentsOf(GameObject& object) {
    std::vector<Component*> list;
    for (const auto& c : object.Components()) list.push_back(c.get());
    return list;
}

}  // namespace

Engine::Engine(EngineDef def)
    : _def(def),
      _active(std::make_unique<Scene>("Untitled")),
      _persistent(std::make_unique<Scene>(PERSISTENT_SCENE)),
      _scheduler(*this),
      _random(def.seed) {
    assert(!g_current && "one engine at a time");
    g_current = this;
}

Engine::~Engine() {
    // Tear down with life-cycle calls so components can leave their systems.
    for (Scene* scene : LoadedScenes())
        for (GameObject* root : scene->Roots()) DestroyNow(*root);
    // The parked objects and both scenes are freed while g_current is still set, so a destructor
    // that asks for the engine finds it.
    _registry.clear();
    _deadObjects.clear();
    _deadComponents.clear();
    _active.reset();
    _persistent.reset();
    _deadScenes.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

// --- scenes -----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::function<bool(Engine&, Scene&)> build) {
    _sceneBuilders[name] = std::move(build);
}

bool Engine::HasScene(const std::string& name) const {
    return _sceneBuilders.count(name) != 0;
}

// Only notes the name; EndOfFrame makes the switch. A second call in the same frame replaces the
// first, and an unknown name leaves an earlier request standing.
void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene '" + name + "' is not registered");
        return;
    }
    _pendingScene = name;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    return {_active.get(), _persistent.get()};
}

// Systems hear of the unloading after the objects have had their hooks, while the scene itself
// still exists. On return _active is null, so the caller must put a new scene there before
// anything else uses it.
void Engine::UnloadActiveScene() {
    for (GameObject* root : _active->Roots()) DestroyNow(*root);
    for (EngineSystem* system : _systems) system->SceneUnloading(*_active);
    _deadScenes.push_back(std::move(_active));
}

// The name is checked before the unload, so an unknown scene leaves the current one running. When
// the builder fails the old scene is already gone, and the new one stays active with whatever was
// built.
bool Engine::LoadSceneNow(const std::string& name) {
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end()) {
        Log::Error("scene '" + name + "' is not registered");
        return false;
    }
    UnloadActiveScene();
    _active = std::make_unique<Scene>(name);
    const bool ok = it->second(*this, *_active);
    if (!ok) Log::Error("scene '" + name + "' failed to load");
    return ok;
}

// Moves the whole tree that holds `object`, even when `object` is a deep child, since scenes own
// only roots. Detached and destroyed objects are ignored.
void Engine::DontDestroyOnLoad(GameObject& object) {
    if (!object.IsAlive() || !object.GetScene()) return;
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root._scene == _persistent.get()) return;
    auto& roots = root._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& o) { return o.get() == &root; });
    if (it == roots.end()) return;
    _persistent->_roots.push_back(std::move(*it));
    roots.erase(it);
    // Each object stores its own scene pointer, so the entire tree must be updated, inactive
    // objects included.
    root.VisitTree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o)._scene = _persistent.get();
        return true;
    });
}

// --- objects ----------------------------------------------------------------

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject& object = *roots.back();
    Adopt(std::move(roots), parent ? parent->GetGameObject().GetScene() : _active.get(), parent);
    return object;
}

// Awake and OnEnable of an active copy run before this returns, so values the caller sets on the
// result come too late for them.
GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    ObjectCopier copier;
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(copier.Copy(original));
    GameObject& copy = *roots.back();
    Adopt(std::move(roots), parent ? parent->GetGameObject().GetScene() : _active.get(), parent);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    ObjectCopier copier;
    auto root = copier.Copy(original);
    GameObject& copy = *root;
    // Place before adoption so creation calls see the final pose.
    Transform& t = copy.GetTransform();
    // `position` and `rotation` are world values, turned here into the parent's space: under an
    // unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) is stored as (2, 0, 0). The
    // scale stays as copied.
    if (parent) {
        t._localPosition = parent->InverseTransformPoint(position);
        t._localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
    } else {
        t._localPosition = position;
        t._localRotation = glm::normalize(rotation);
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(root));
    Adopt(std::move(roots), parent ? parent->GetGameObject().GetScene() : _active.get(), parent);
    return copy;
}

// Takes ownership of detached trees. The order is fixed: link all trees, set their scenes,
// register all components, then activate, so that Awake can already find the other objects of the
// batch.
void Engine::Adopt(std::vector<std::unique_ptr<GameObject>> roots, Scene* scene, Transform* parent) {
    // A destroyed parent is dropped and the tree becomes a root of `scene` instead.
    if (parent && !parent->GetGameObject().IsAlive()) parent = nullptr;
    if (!scene) scene = _active.get();
    std::vector<GameObject*> placed;
    for (auto& root : roots) {
        GameObject& object = *root;
        placed.push_back(&object);
        if (parent) {
            object._transform._parent = parent;
            parent->_children.push_back(&object._transform);
            parent->GetGameObject()._ownedChildren.push_back(std::move(root));
        } else {
            scene->_roots.push_back(std::move(root));
        }
        object.VisitTree(true, [&](const GameObject& o) {
            const_cast<GameObject&>(o)._scene = scene;
            return true;
        });
    }
    // Every object is in place before the first creation call.
    for (GameObject* object : placed) Register(*object);
    for (GameObject* object : placed)
        if (object->IsAlive() && object->ActiveInHierarchy()) ActivateTree(*object);
}

void Engine::Register(GameObject& object) {
    for (GameObject* o : Subtree(object, false))
        for (const auto& c : o->Components()) {
            // An index of -1 marks a component not yet in the registry; the test keeps one from
            // being listed twice and called twice per pass.
            if (c->_registryIndex != static_cast<std::size_t>(-1)) continue;
            _registry.push_back(c.get());
            c->_registryIndex = _registry.size() - 1;
        }
}

// Each component gets Awake and directly after it OnEnable, before the next component's Awake.
// State is tested again around each call because a hook may deactivate the object or destroy or
// disable the component.
void Engine::ActivateTree(GameObject& root) {
    for (GameObject* object : Subtree(root, true)) {
        for (Component* c : ComponentsOf(*object)) {
            if (!object->IsAlive() || !object->ActiveInHierarchy()) break;
            if (!c->IsAlive()) continue;
            if (!c->_awake) {
                // Set before the call, so that an activation started from inside Awake doesn't run
                // it again.
                c->_awake = true;
                c->Awake();
            }
            if (c->IsAlive() && c->_enabled && !c->_enabledCalled && object->ActiveInHierarchy()) {
                c->_enabledCalled = true;
                c->OnEnable();
            }
        }
    }
}

void Engine::DeactivateTree(GameObject& root) {
    // Objects of the subtree whose own flag is set were active until now.
    std::vector<GameObject*> objects;
    // The root is taken whatever its own flag says; below it, an object with its flag off is
    // skipped with its whole subtree, as it was inactive already.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (!o.IsAlive() || (&o != &root && !o._activeSelf)) return;
        objects.push_back(&o);
        for (Transform* child : std::vector<Transform*>(o._transform.Children()))
            collect(child->GetGameObject());
    };
    collect(root);
    for (GameObject* object : objects) {
        for (Component* c : ComponentsOf(*object)) {
            if (!c->IsAlive()) continue;
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            // Sequences stop even on disabled components, which got no OnDisable. Delayed calls
            // are left alone, since Invoke runs on inactive objects too.
            _scheduler.StopOwnedBy(*c);
        }
    }
}

void Engine::Destroy(GameObject& object) {
    if (Engine* engine = TryCurrent()) engine->DestroyNow(object);
}

void Engine::Destroy(Component& component) {
    if (Engine* engine = TryCurrent()) engine->DestroyNow(component);
}

namespace {

/// Moves `object`'s owning pointer out of `owners` (if there) into `dead`.
template <class T>
void MoveToDead(std::vector<std::unique_ptr<T>>& owners, const T& object,
                std::vector<std::unique_ptr<T>>& dead) {
    // Only the owning pointer moves, so the object's address stays valid for whoever still holds
    // it this frame.
    auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == owners.end()) return;
    dead.push_back(std::move(*it));
    owners.erase(it);
}

}  // namespace

// Runs in stages: OnDisable for the active part, OnDestroy for all components, destroy callbacks,
// then detaching. Only `object` itself moves to _deadObjects; its descendants stay owned by it and
// are freed with it.
void Engine::DestroyNow(GameObject& object) {
    if (object._destroyed) return;
    if (!object._scene) {
        Log::Error("Destroy called on template object '" + object.Name() + "'");
        return;
    }
    // Deactivation hooks first (the subtree leaves physics and stops its sequences).
    if (object.ActiveInHierarchy()) DeactivateTree(object);
    // Listed after the OnDisable calls, so changes those made to the tree are counted; inactive
    // objects are included.
    std::vector<GameObject*> objects = Subtree(object, false);
    // The whole subtree is flagged before any OnDestroy runs, so a hook that destroys another
    // object of it returns at the first test.
    for (GameObject* o : objects) o->_destroyed = true;
    for (GameObject* o : objects)
        for (Component* c : ComponentsOf(*o))
            if (!c->_destroyed) TearDown(*c);
    for (GameObject* o : objects) {
        o->MarkDestroyed();
        // The list is moved out first, so a callback that alters the object's list cannot disturb
        // this loop.
        auto callbacks = std::move(o->_destroyCallbacks);
        o->_destroyCallbacks.clear();
        for (auto& callback : callbacks) callback();
    }
    // Detach now (look-ups no longer see it); free at the end of the frame.
    Transform& t = object._transform;
    if (Transform* parent = t._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        MoveToDead(parent->GetGameObject()._ownedChildren, object, _deadObjects);
        t._parent = nullptr;
    } else if (object._scene) {
        MoveToDead(object._scene->_roots, object, _deadObjects);
    }
}

void Engine::DestroyNow(Component& component) {
    if (component._destroyed) return;
    if (&component == &component.GetGameObject().GetTransform()) {
        Log::Error("a Transform cannot be destroyed on its own; destroy '" +
                   component.GetGameObject().Name() + "' instead");
        return;
    }
    GameObject& object = component.GetGameObject();
    if (!object._scene) {
        Log::Error("Destroy called on a component of template object '" + object.Name() + "'");
        return;
    }
    if (component._enabledCalled) {
        component._enabledCalled = false;
        component.OnDisable();
    }
    TearDown(component);
    MoveToDead(object._components, component, _deadComponents);
}

// _destroyed is set first, so StartSequence and Invoke refuse new work from within OnDestroy. A
// component that never had Awake gets no OnDestroy.
void Engine::TearDown(Component& component) {
    component._destroyed = true;
    _scheduler.StopOwnedBy(component);
    _scheduler.CancelAllInvokes(component);
    if (component._awake) component.OnDestroy();
    component.MarkDestroyed();
    // The slot is emptied, not erased, because a pass may be walking the registry by index;
    // CollectGarbage closes the gap. The index -1 of an unregistered component fails the size
    // test.
    if (component._registryIndex < _registry.size()) _registry[component._registryIndex] = nullptr;
    component._registryIndex = static_cast<std::size_t>(-1);
}

// Goes through the active scene before the persistent one and stops as soon as `visit` returns
// false, so Find and FindWithTag give the first match in that order.
void Engine::VisitLoaded(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    for (Scene* scene : LoadedScenes())
        for (GameObject* root : scene->Roots())
            if (!root->VisitTreeImpl(includeInactive, visit)) return;
}

GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    VisitLoaded(false, [&](const GameObject& o) {
        if (o.Name() == name) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitLoaded(false, [&](const GameObject& o) {
        if (o.Tag() == tag) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

// --- frame loop -------------------------------------------------------------

void Engine::AddSystem(EngineSystem& system) {
    // A system is listed once however often it is added, and systems are called in the order they
    // were added.
    if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void Engine::SetPaused(bool paused) {
    _paused = paused;
    // The count is taken up front, so components created by a pause hook are not called in this
    // round.
    const std::size_t count = _registry.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (c && c->IsAlive() && c->_awake) c->OnApplicationPause(paused);
    }
}

void Engine::StartPass() {
    // Index loop: components created by a Start are appended and started in this pass.
    for (std::size_t i = 0; i < _registry.size(); ++i) {
        Component* c = _registry[i];
        // A component that is inactive or disabled now keeps _started false and is tried again in
        // the next frame's pass.
        if (!c || c->_started || !c->IsAlive() || !c->IsActiveAndEnabled() || !c->_awake) continue;
        c->_started = true;
        c->Start();
    }
}

void Engine::ForEachStarted(void (Component::*hook)()) {
    // Unlike StartPass, this stops at the size the registry had on entry. Components added by a
    // hook haven't started yet and wait for the next frame's StartPass.
    const std::size_t count = _registry.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (!c || !c->_started || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        (c->*hook)();
    }
}

// Counts steps from the present moment again: called at game time 1.013, it puts the next step at
// 1.033.
void Engine::RestartFixedSteps() {
    _stepOrigin = _time;
    _stepsSinceOrigin = 0;
}

void Engine::FixedStep() {
    ++_clock.stepCount;
    ++_stepsSinceOrigin;
    // The frame's clock is kept aside while the hooks of the step see step time and a delta of
    // FIXED_STEP; stepCount is already raised, so the count carries on.
    const FrameTime frame = _clock;
    // Multiplied from the origin rather than summed, so rounding doesn't pile up: with origin 0,
    // the third step is at 0.06.
    _clock.time = static_cast<float>(_stepOrigin + static_cast<double>(_stepsSinceOrigin) * FIXED_STEP);
    _clock.deltaTime = FIXED_STEP;
    _clock.inFixedStep = true;
    ForEachStarted(&Component::FixedUpdate);
    for (EngineSystem* system : std::vector<EngineSystem*>(_systems)) system->PhysicsStep(FIXED_STEP);
    _scheduler.ResumePhysicsStepWaits();
    const auto steps = _clock.stepCount;
    _clock = frame;
    _clock.stepCount = steps;
}

// Start comes first, then the due physics steps, system input, Update, scheduler waits,
// LateUpdate, rendering and cleanup. A component made during a physics step or Update therefore
// gets its Start in the next frame.
void Engine::Frame(float realDelta) {
    assert(!_inFrame && "Frame is not reentrant");
    _inFrame = true;
    // The cap applies before the time scale: with a cap of 0.1 and a scale of 0.5, a real delta of
    // 0.4 gives 0.1 unscaled and 0.05 scaled. A scale of 0 stops game time, while Update still
    // runs.
    const float capped = std::clamp(realDelta, 0.0f, _def.maxDeltaTime);
    const float scaled = capped * _clock.timeScale;
    _time += scaled;
    _unscaledTime += capped;
    ++_clock.frameCount;
    _clock.time = static_cast<float>(_time);
    _clock.deltaTime = scaled;
    _clock.unscaledTime = static_cast<float>(_unscaledTime);
    _clock.unscaledDeltaTime = capped;

    StartPass();

    // Step k after the origin runs once game time reaches origin + k * 0.02 (a
    // tiny tolerance absorbs rounding so 60 fps frames land on the same steps
    // every run, whatever the origin).
    while (static_cast<double>(_stepsSinceOrigin + 1) * FIXED_STEP <= (_time - _stepOrigin) + 1e-6)
        FixedStep();

    // Looping over a copy keeps the iteration valid when a system adds or removes systems during
    // its call.
    for (EngineSystem* system : std::vector<EngineSystem*>(_systems)) system->Input();
    for (EngineSystem* system : std::vector<EngineSystem*>(_systems)) system->PollServices();
    _mainThread.Drain();

    ForEachStarted(&Component::Update);

    _scheduler.ResumeFrameWaits();
    _scheduler.RunDelayedCalls();

    ForEachStarted(&Component::LateUpdate);

    for (EngineSystem* system : std::vector<EngineSystem*>(_systems)) system->Render();

    EndOfFrame();
    _inFrame = false;
}

void Engine::EndOfFrame() {
    if (!_pendingScene.empty()) {
        const std::string name = std::move(_pendingScene);
        // Cleared before loading, so a LoadScene call made while the new scene is being built is
        // kept for the end of the next frame.
        _pendingScene.clear();
        LoadSceneNow(name);
    }
    // Runs after the scene switch, so the old scene and its objects are freed in the same frame.
    CollectGarbage();
}

// Must not run inside a registry pass, because it shifts indices: slots A, empty, B become A, B,
// and B's stored index drops from 2 to 1.
void Engine::CollectGarbage() {
    _deadComponents.clear();
    _deadObjects.clear();
    _deadScenes.clear();
    // Compact the registry, keeping creation order.
    std::size_t out = 0;
    for (std::size_t i = 0; i < _registry.size(); ++i) {
        Component* c = _registry[i];
        if (!c) continue;
        c->_registryIndex = out;
        _registry[out++] = c;
    }
    _registry.resize(out);
}

}  // namespace engine
