#pragma once
// Component types by registered name, for loading assets.
//
// Each module registers its components once at start-up through a plain
// function (no static-initialisation tricks, which static libraries drop):
//   void RegisterPhysicsComponents(ComponentRegistry& registry) {
//       registry.Register<RigidBody>();
//       registry.Register<BoxCollider>();
//   }
// `ComponentRegistry::Global()` is the one the asset loader reads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Global();

    /// Registers T under T::TYPE_NAME (set by ENGINE_COMPONENT).
    template <class T>
    void Register() {
        Register(T::TYPE_NAME, [] { return std::make_unique<T>(); });
    }
    void Register(const std::string& name, Factory factory) { _factories[name] = std::move(factory); }
    bool Has(const std::string& name) const { return _factories.count(name) != 0; }
    /// A new component of the named type, or null when the name is unknown.
    std::unique_ptr<Component> Create(const std::string& name) const {
        auto it = _factories.find(name);
        return it == _factories.end() ? nullptr : it->second();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, factory] : _factories) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, Factory> _factories;
};

inline ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
