#pragma once
// Registry of the outside services (haptics, ads, remote configuration,
// analytics, attribution, notifications, review, browser). Their interfaces
// live in engine/services/; platform/ implements them, app/ registers them at
// start, tests register fakes.
//
//   engine.GetServices().Register<IHaptics>(std::make_shared<ControllerRumble>());
//   if (auto* haptics = engine.GetServices().Get<IHaptics>()) haptics->Impact(...);

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
public:
    /// Installs (or replaces) the implementation of interface I.
    template <class I>
    void Register(std::shared_ptr<I> service) {
        _services[typeid(I)] = std::move(service);
    }
    /// The implementation of I, or null when none is registered.
    template <class I>
    I* Get() const {
        auto it = _services.find(typeid(I));
        return it == _services.end() ? nullptr : static_cast<I*>(it->second.get());
    }
    template <class I>
    void Remove() {
        _services.erase(typeid(I));
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
};

}  // namespace engine
