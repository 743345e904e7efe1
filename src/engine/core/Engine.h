#pragma once
// The engine: scenes, objects, time and the frame loop.
//
// Frame order (each call of `Frame`):
//   0. game time advances by the frame's delta (capped at 1/3 s, then scaled);
//   1. first-frame pass: every active, enabled component not yet started gets
//      Start; components created during this pass start in the same pass,
//      until none is left; components created later in the frame start in the
//      next frame's pass. Nothing else reaches a component before its Start;
//   2. fixed steps of 0.02 s while the accumulated time allows (step k after
//      the step origin runs once game time reaches origin + k · 0.02; the
//      origin is 0 until RestartFixedSteps moves it, see there), each:
//      FixedUpdate of every component, the systems' physics step (world step,
//      then contact and trigger callbacks), then sequences waiting for the
//      physics step. Game time inside a step is that step's own time and the
//      delta is 0.02;
//   3. the systems' input pass (pointer events), then the systems' service
//      poll (outside services deliver their completions), then work posted
//      from other threads (the main-thread queue);
//   4. Update of every component;
//   5. sequences waiting a frame, for seconds or for a condition, then delayed
//      calls, each in the order they were scheduled;
//   6. LateUpdate of every component;
//   7. the systems' render pass;
//   8. end of frame: a requested scene load, then freeing what was destroyed.
// Creation and destruction during any pass are deferred safely: destroyed
// objects read as absent at once and are freed in step 8.
//
// One engine exists at a time; `Engine::Current()` reaches it from game code.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Services.h"

namespace engine {

/// Clock of the current frame or fixed step. Seconds.
struct FrameTime {
    /// Scaled game time at the start of this frame (inside a fixed step: that step's time).
    float time = 0.0f;
    /// Scaled delta of this frame (inside a fixed step: 0.02).
    float deltaTime = 0.0f;
    /// Real time since start, not scaled, delta capped.
    float unscaledTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    /// Length of one physics step.
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    /// Frames begun so far (the first frame is 1).
    std::uint64_t frameCount = 0;
    /// Physics steps run so far.
    std::uint64_t stepCount = 0;
    bool inFixedStep = false;
};

/// Module hooks called by the frame loop (physics, input, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Frame step 2: one physics step of `dt` seconds.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Frame step 3: deliver input.
    virtual void Input() {}
    /// Frame step 3, after input: an outside service's stand-in delivers its completions.
    virtual void PollServices() {}
    /// Frame step 7.
    virtual void Render() {}
    /// A scene is about to be unloaded (its objects are already destroyed).
    virtual void SceneUnloading(Scene&) {}
};

struct EngineDef {
    /// Seed of the engine's random generator.
    std::uint64_t seed = 1;
    /// Largest frame delta the clock accepts, seconds.
    float maxDeltaTime = 1.0f / 3.0f;
};

class Engine {
public:
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr const char* PERSISTENT_SCENE = "DontDestroyOnLoad";

    explicit Engine(EngineDef def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (asserts that one exists).
    static Engine& Current();
    static Engine* TryCurrent();

    // --- scenes ---------------------------------------------------------
    /// Makes a scene loadable by name; `build` fills the new scene.
    void RegisterScene(const std::string& name, std::function<bool(Engine&, Scene&)> build);
    bool HasScene(const std::string& name) const;
    /// Loads `name` at the end of this frame, replacing the active scene.
    void LoadScene(const std::string& name);
    /// Replaces the active scene now (outside a frame, e.g. at start-up).
    bool LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    /// The active scene, then the scene of objects that survive loads.
    std::vector<Scene*> LoadedScenes() const;
    /// Moves a root object into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // --- objects --------------------------------------------------------
    /// A new active object at the root of the active scene or under `parent`.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Copy of `original` (a template or a live object) keeping its local pose.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Copy placed at a world pose.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Puts detached objects (built by a loader) into `scene` or under `parent`,
    /// then runs their creation calls: all objects are in place before any call.
    void Adopt(std::vector<std::unique_ptr<GameObject>> roots, Scene* scene, Transform* parent = nullptr);

    /// Destroys an object with its children, or one component. From this call
    /// on the target reads as absent and gets no more calls; memory is freed at
    /// the end of the frame.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    static void Destroy(GameObject* object) {
        if (object) Destroy(*object);
    }
    static void Destroy(Component* component) {
        if (component) Destroy(*component);
    }

    /// The walk of every find function: pre-order over each loaded scene's
    /// roots in turn (GameObject::VisitTree), active objects only unless
    /// `includeInactive`; `visit` returns false to stop the whole walk.
    void VisitLoaded(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    /// First component of type T in the loaded scenes (VisitLoaded's order).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitLoaded(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> all;
        VisitLoaded(includeInactive, [&](const GameObject& o) {
            for (T* c : o.GetComponents<T>()) all.push_back(c);
            return true;
        });
        return all;
    }
    /// First active object with this name / tag in the loaded scenes.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // --- time and the frame loop -----------------------------------------
    const FrameTime& Time() const { return _clock; }
    void SetTimeScale(float scale) { _clock.timeScale = scale; }
    /// Runs one frame of `realDelta` seconds (see the frame order above).
    void Frame(float realDelta);
    /// Restarts the fixed-step accumulator: the step origin becomes the game
    /// time of the current frame (of the last one, outside a frame), so the
    /// next step comes 0.02 s of game time after it, whichever pass asked; a
    /// step loop in progress stops there. The game calls it at a level's
    /// first frame, so its steps fall at the same frames and times after that
    /// frame however it was reached (a fresh start, Next, a reset at any frame).
    void RestartFixedSteps();
    /// App pause (true) or resume (false): OnApplicationPause on every component.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    /// True while the frame loop is inside a pass.
    bool InFrame() const { return _inFrame; }

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);

    SequenceScheduler& Scheduler() { return _scheduler; }
    MainThreadQueue& MainThread() { return _mainThread; }
    Random& GetRandom() { return _random; }
    Services& GetServices() { return _services; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(GameObject& object);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    /// The teardown every destroyed component goes through: marked destroyed,
    /// its sequences and delayed calls stopped, OnDestroy (once awake), out of the registry.
    void TearDown(Component& component);
    void CallLifecycle(Component& component, void (Component::*hook)());
    void StartPass();
    void ForEachStarted(void (Component::*hook)());
    void FixedStep();
    void EndOfFrame();
    void UnloadActiveScene();
    void CollectGarbage();

    EngineDef _def;
    FrameTime _clock;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _stepOrigin = 0.0;  // game time the fixed steps count from, seconds
    std::uint64_t _stepsSinceOrigin = 0;
    bool _paused = false;
    bool _inFrame = false;

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::unordered_map<std::string, std::function<bool(Engine&, Scene&)>> _sceneBuilders;
    std::string _pendingScene;

    std::vector<Component*> _registry;  // live components in creation order, with holes
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<std::unique_ptr<Scene>> _deadScenes;
    std::vector<EngineSystem*> _systems;

    SequenceScheduler _scheduler;
    MainThreadQueue _mainThread;
    Random _random;
    Services _services;
};

}  // namespace engine
