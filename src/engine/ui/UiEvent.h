#pragma once
// A list of click-style listeners without arguments (a button's OnClick).
//
// Two kinds of listener:
// - runtime listeners added by code, each registration with its own identity:
//     _nextBtn->OnClick.AddListener(this, &ResultClearView::_onClickNext);
//     _nextBtn->OnClick.RemoveListener(this, &ResultClearView::_onClickNext);
//     UiListenerId id = button.OnClick.AddListener([] { ... });
//     button.OnClick.RemoveListener(id);
//   Adding the same member function of the same object twice registers it
//   twice (one Invoke calls it twice); removing it removes every registration.
//   A listener whose object (an engine Object) has been destroyed is skipped.
// - persistent calls authored in a scene ("calls": [{"target": <component>,
//   "method": "OKOnClick"}]); the target component implements UiMethodTarget.
//
// Invoke runs the persistent calls, then the runtime listeners in order of
// registration. A listener added during Invoke runs from the next Invoke on;
// one removed during Invoke is not called if not yet reached.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {

/// Names one runtime registration made with a plain callable.
using UiListenerId = std::uint64_t;

/// A component whose methods authored UI events may call by name.
class UiMethodTarget {
public:
    virtual ~UiMethodTarget() = default;
    /// Runs the method named `method`; false when there is none of that name.
    virtual bool InvokeUiMethod(const std::string& method) = 0;
};

/// One authored call: a method of a component, by name.
struct UiPersistentCall {
    /// The component called; absent targets are skipped.
    Ref<Component> Target;
    /// Name passed to UiMethodTarget::InvokeUiMethod.
    std::string Method;

    void VisitFields(FieldVisitor& v) {
        v.Field("target", Target);
        v.Field("method", Method);
    }
};

class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    /// Registers `method` of `target` once more (the method may be inherited).
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void AddListener(T* target, void (C::*method)()) {
        AddKeyed(MakeKey(target, method), Bind(target, method));
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void AddListener(T* target, void (C::*method)() const) {
        AddKeyed(MakeKey(target, method), Bind(target, method));
    }
    /// Removes every registration of `method` of `target`.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void RemoveListener(T* target, void (C::*method)()) { RemoveKeyed(MakeKey(target, method)); }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void RemoveListener(T* target, void (C::*method)() const) { RemoveKeyed(MakeKey(target, method)); }

    /// Registers a callable; the id removes exactly this registration.
    UiListenerId AddListener(std::function<void()> call);
    void RemoveListener(UiListenerId id);
    /// Removes every runtime listener (authored calls stay).
    void RemoveAllListeners();
    /// Number of runtime registrations.
    std::size_t ListenerCount() const;

    /// Authored calls, run before the runtime listeners.
    std::vector<UiPersistentCall>& PersistentCalls() { return _persistentCalls; }

    /// Calls everything registered (see the header comment for the order).
    void Invoke();

    void VisitFields(FieldVisitor& v) { v.Field("calls", _persistentCalls); }

private:
    /// Identity of a member-function listener: object, pointer type and bits.
    struct Key {
        const void* target = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 32> bits{};
        bool operator==(const Key& other) const {
            return target == other.target && type == other.type && bits == other.bits;
        }
    };
    struct Listener {
        bool keyed = false;
        Key key;
        UiListenerId id = 0;
        std::function<void()> call;
        bool removed = false;
    };

    template <class T, class M>
    static Key MakeKey(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::bits));
        Key key;
        if constexpr (std::is_polymorphic_v<T>) {
            key.target = dynamic_cast<const void*>(target);
        } else {
            key.target = target;
        }
        key.type = typeid(M);
        std::memcpy(key.bits.data(), &method, sizeof(M));
        return key;
    }

    template <class T, class M>
    static std::function<void()> Bind(T* target, M method) {
        if constexpr (std::is_base_of_v<Object, T>) {
            // Destroyed objects read as absent and are skipped.
            return [ref = Ref<T>(target), method] {
                if (T* t = ref.Get()) (t->*method)();
            };
        } else {
            return [target, method] { (target->*method)(); };
        }
    }

    void AddKeyed(const Key& key, std::function<void()> call);
    void RemoveKeyed(const Key& key);
    void RunPersistentCalls();

    std::vector<UiPersistentCall> _persistentCalls;
    std::vector<std::shared_ptr<Listener>> _listeners;
    UiListenerId _nextId = 1;
};

}  // namespace engine
