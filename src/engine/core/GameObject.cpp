/*
 * Builds a scene object's ownership tree and keeps its scene pointer and active state consistent.
 * Components and children are owned here, while child order lives in the Transform. A detached
 * object has no scene, so it counts as inactive and attaching components to it calls nothing in
 * the engine. Once in a scene, attaching or toggling hands the object to the engine's registry and
 * activation passes.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    _transform._gameObject = this;
}

// Components are released in attachment order while the name, Transform and children still exist.
GameObject::~GameObject() {
    MarkDestroyed();
    for (auto& c : _components) c.reset();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

// An out-of-range layer such as 32 is logged and the old one stays.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " out of range 0-31 on '" + _name + "'");
        return;
    }
    _layer = layer;
}

Scene* GameObject::GetScene() const {
    return _scene;
}

bool GameObject::ActiveInHierarchy() const {
    if (!_scene || _destroyed) return false;
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->GetGameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Hooks follow the effective state: under an inactive parent both readings are false, so only
    // the flag changes.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    if (was == now) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (now)
            engine->ActivateTree(*this);
        else
            engine->DeactivateTree(*this);
    }
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    assert(component && !component->_gameObject);
    component->_gameObject = this;
    Component& ref = *component;
    _components.push_back(std::move(component));
    if (_scene && !_destroyed) {
        Engine& engine = Engine::Current();
        // Registration comes before activation; with five entries already present, the index
        // becomes 5.
        engine._registry.push_back(&ref);
        ref._registryIndex = engine._registry.size() - 1;
        if (ActiveInHierarchy()) engine.ActivateTree(*this);
    }
    return ref;
}

GameObject& GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->_transform._parent);
    GameObject& ref = *child;
    child->_transform._parent = &_transform;
    _transform._children.push_back(&child->_transform);
    _ownedChildren.push_back(std::move(child));
    // Inactive descendants need the scene pointer too, hence the full walk; nothing is registered
    // or activated here.
    ref.VisitTree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o)._scene = _scene;
        return true;
    });
    return ref;
}

void GameObject::AddDestroyCallback(std::function<void()> callback) {
    if (!callback) return;
    if (_destroyed) {
        callback();
        return;
    }
    _destroyCallbacks.push_back(std::move(callback));
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    VisitTreeImpl(includeInactive, visit);
}

bool GameObject::VisitTreeImpl(bool includeInactive,
                               const std::function<bool(const GameObject&)>& visit) const {
    // True here skips this subtree but lets siblings continue; false ends the whole walk.
    if (_destroyed) return true;
    if (!includeInactive && !_activeSelf) return true;
    if (!visit(*this)) return false;
    const auto& children = _transform.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!children[i]->GetGameObject().VisitTreeImpl(includeInactive, visit)) return false;
    return true;
}

}  // namespace engine
