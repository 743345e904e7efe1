#pragma once
// A loaded scene: its root objects and per-scene engine state (the physics
// world, draw settings) held as typed extensions.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Root objects in order (destroyed ones are gone already).
    std::vector<GameObject*> Roots() const;

    /// Per-scene state of an engine module, created on first use.
    template <class T>
    T& Extension() {
        auto it = _extensions.find(typeid(T));
        if (it == _extensions.end()) it = _extensions.emplace(typeid(T), std::make_shared<T>(*this)).first;
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindExtension() const {
        auto it = _extensions.find(typeid(T));
        return it == _extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _extensions;
};

}  // namespace engine
