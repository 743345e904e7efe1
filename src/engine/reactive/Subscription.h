#pragma once
// Handles that end subscriptions: one `Subscription`, or many in a
// `CompositeSubscription`.
//
// A Subscription is move-only and disposes itself when destroyed, so every
// subscription has an owner: a member, a CompositeSubscription, or a scene
// object through `AddTo(gameObject)` (see AddTo.h).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class CompositeSubscription;
class GameObject;

/// Ends one subscription. Disposing stops delivery at once, also in the
/// middle of a delivery (a subscriber not yet reached is not called);
/// disposing again, or disposing an empty handle, does nothing.
class [[nodiscard]] Subscription {
public:
    /// An empty handle: nothing to dispose.
    Subscription() noexcept = default;
    /// A handle that runs `dispose` once, on the first Dispose or at destruction.
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    /// Disposes what this handle held, then takes over `other`'s subscription.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    /// Ends the subscription; no call reaches its observer from now on.
    void Dispose() {
        if (!_dispose) return;
        std::function<void()> dispose = std::exchange(_dispose, nullptr);
        dispose();
    }

    /// Hands the subscription to `owner`; it ends when the owner is disposed.
    void AddTo(CompositeSubscription& owner) &&;
    /// Hands the subscription to a scene object; it ends when the object is
    /// destroyed, at once if it already is. Defined in AddTo.h / AddTo.cpp.
    void AddTo(GameObject& owner) &&;

private:
    std::function<void()> _dispose;
};

/// A bag of subscriptions that end together. Destroying it disposes them.
class CompositeSubscription {
public:
    CompositeSubscription() = default;
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;
    CompositeSubscription(CompositeSubscription&&) noexcept = default;
    CompositeSubscription& operator=(CompositeSubscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _subscriptions = std::move(other._subscriptions);
            _disposed = std::exchange(other._disposed, false);
        }
        return *this;
    }
    ~CompositeSubscription() { Dispose(); }

    /// Keeps `subscription` until Dispose or Clear; once disposed, disposes it at once.
    void Add(Subscription subscription) {
        if (_disposed) {
            subscription.Dispose();
            return;
        }
        _subscriptions.push_back(std::move(subscription));
    }
    /// Disposes every held subscription in the order added; later Adds are disposed at once.
    void Dispose() {
        _disposed = true;
        Clear();
    }
    /// Disposes every held subscription but keeps accepting new ones.
    void Clear() {
        // Taken out first: a disposal may add to or clear this bag again.
        std::vector<Subscription> held = std::move(_subscriptions);
        _subscriptions.clear();
        for (Subscription& subscription : held) subscription.Dispose();
    }
    bool IsDisposed() const { return _disposed; }
    /// Subscriptions held (ended streams included until Clear).
    std::size_t Count() const { return _subscriptions.size(); }

private:
    std::vector<Subscription> _subscriptions;
    bool _disposed = false;
};

inline void Subscription::AddTo(CompositeSubscription& owner) && {
    owner.Add(std::move(*this));
}

}  // namespace engine
