#pragma once
// A named scene object: layer, tag, active flag, a Transform and components.
//
// Objects live in a Scene (or, as templates, outside any scene: then they get
// no life-cycle calls until copied into one with Instantiate). Create them
// through `Engine::CreateGameObject` or `Instantiate`; remove them with
// `Destroy` (from that call on every Ref to them reads as absent).
//
//   GameObject& door = engine.CreateGameObject("Door");
//   door.SetLayer(17);
//   auto& goal = door.AddComponent<Door>();
//   Engine::Destroy(door);

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// A template object outside any scene (no life-cycle calls).
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Physics layer, 0–31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every parent active, and in a scene.
    bool ActiveInHierarchy() const;
    /// Changes the own flag; activation and deactivation hooks run at once.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    /// The scene the object lives in, or null for a template.
    Scene* GetScene() const;
    bool IsDetached() const { return GetScene() == nullptr; }

    /// Adds a component; in a live scene its creation calls run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    /// Attaches an already built component (used by loaders and copies).
    Component& AttachComponent(std::unique_ptr<Component> component);
    /// Makes a detached object (a template part) a child of this one, keeping
    /// its local pose. For building templates; live objects use SetParent.
    GameObject& AdoptChild(std::unique_ptr<GameObject> child);

    /// First live component of type T (or implementing interface T) on this object.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<T, Transform>) {
            if (std::is_same_v<T, Transform>) return const_cast<Transform*>(&_transform);
        }
        for (const auto& c : _components) {
            if (!c->IsAlive()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (c->IsAlive())
                if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        return found;
    }
    /// Depth-first, pre-order in child order, this object first; active objects only
    /// unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](const GameObject& o) {
            for (T* c : o.GetComponents<T>()) found.push_back(c);
            return true;
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    /// Components in order of attachment (the Transform is not among them).
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Runs `callback` once when this object is destroyed (at once if it already is).
    void AddDestroyCallback(std::function<void()> callback);

    /// Pre-order walk; `visit` returns false to stop. Skips inactive subtrees
    /// unless `includeInactive`.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class ObjectCopier;
    explicit GameObject(std::string name);

    bool VisitTreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    std::string _name;
    int _layer = 0;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _destroyed = false;
    Scene* _scene = nullptr;  // set on roots and children alike
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _ownedChildren;  // order lives in the Transform
    std::vector<std::function<void()>> _destroyCallbacks;
};

// Component's look-ups on its own object (declared in Component.h).
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
