#pragma once
// Object identity and weak references.
//
// Every scene object and component derives from `Object`. A `Ref<T>` is a weak
// handle: it reads as absent (null) from the moment its target is destroyed,
// even though the memory is only freed at the end of the frame. Never keep a
// raw pointer to an object across frames; keep a `Ref`.
//
//   Ref<Player> player = ...;
//   if (auto* p = player.Get()) p->Walk();   // absent refs are skipped

#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared cell that outlives its object; `target` is cleared at destruction.
struct Anchor {
    Object* target = nullptr;
};

/// Base of everything a `Ref` can point to.
class Object {
public:
    Object() : _anchor(std::make_shared<Anchor>(Anchor{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _anchor->target = nullptr; }

    /// False from the moment the object is destroyed.
    bool IsAlive() const { return _anchor->target != nullptr; }
    const std::shared_ptr<Anchor>& GetAnchor() const { return _anchor; }

protected:
    /// Makes every `Ref` to this object read as absent.
    void MarkDestroyed() { _anchor->target = nullptr; }

private:
    std::shared_ptr<Anchor> _anchor;
};

/// Weak handle to an `Object` or to an interface implemented by one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    /// The target, or null when never set or destroyed.
    T* Get() const { return (_anchor && _anchor->target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// True when the handle names the same target (both absent counts as equal).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _anchor.reset();
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object)
            _anchor = object->GetAnchor();
        else
            _ptr = nullptr;
    }

    /// The object the handle points to (for serialisation and remapping).
    Object* GetObject() const { return _anchor ? _anchor->target : nullptr; }

private:
    std::shared_ptr<Anchor> _anchor;
    T* _ptr = nullptr;
};

}  // namespace engine
