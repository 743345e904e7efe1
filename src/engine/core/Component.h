#pragma once
// Base of everything attached to a GameObject: engine parts (colliders,
// renderers) and the game's own behaviours.
//
// Life cycle (called by the engine, never by game code):
//   Awake      when the object is first active in a scene (after Instantiate
//              has built the whole copy);
//   OnEnable   each time the component becomes active and enabled (also at creation);
//   Start      once, in the first-frame pass of the next frame it is active and enabled;
//   FixedUpdate every physics step (0.02 s), Update every frame, LateUpdate
//              after all updates;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, at destruction;
//   OnApplicationPause(paused) when the app is paused or resumed.
//
// Declare a concrete component with ENGINE_COMPONENT(Type) in its class body.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    /// The registered type name ("Walker", "BoxCollider").
    virtual const char* TypeName() const = 0;
    /// A new, default-constructed component of the same type (for copies).
    virtual std::unique_ptr<Component> NewInstance() const = 0;
    /// Names every authored field once (see FieldVisitor.h).
    virtual void VisitFields(FieldVisitor&) {}

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    /// The component's own flag.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy (of a live scene).
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a timed sequence owned by this component; runs it at once to its
    /// first wait. On an inactive object nothing starts (an empty handle).
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    /// Calls `call` after `delay` seconds of scaled time under `name`. Runs even
    /// while the object is inactive; dropped when the component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectCopier;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _started = false;
    bool _destroyed = false;
    std::size_t _registryIndex = static_cast<std::size_t>(-1);
};

}  // namespace engine

/// Declares the type name and copy factory of a concrete component.
#define ENGINE_COMPONENT(Type)                                          \
public:                                                                 \
    static constexpr const char* TYPE_NAME = #Type;                     \
    const char* TypeName() const override {                             \
        return TYPE_NAME;                                               \
    }                                                                   \
    std::unique_ptr<::engine::Component> NewInstance() const override { \
        return std::make_unique<Type>();                                \
    }                                                                   \
                                                                        \
private:
