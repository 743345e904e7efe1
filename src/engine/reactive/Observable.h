#pragma once
// A stream of values of type T: a cheap, copyable value that knows how to
// subscribe an observer. Subjects and reactive values are observables too;
// the operators (Operators.h) build new observables from old ones.
//
//   Subscription s = stage.OnGoal().First().Subscribe([this] { ... });
//
// Each Subscribe starts an independent subscription. Values arrive
// synchronously, on the thread that emits them (the main thread).

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/Unit.h"

namespace engine {

template <typename T>
class Subject;

namespace detail {

/// Sits between a stream and one observer: once closed (disposed or
/// completed) nothing passes, and the upstream subscription is ended.
struct SubscriptionGate {
    bool closed = false;
    Subscription upstream;

    void Close() {
        closed = true;
        upstream.Dispose();
    }
};

}  // namespace detail

template <typename T>
class Observable {
public:
    /// Subscribes an observer to the source and returns what ends that subscription.
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    /// A stream that never emits and never completes.
    Observable() = default;
    /// A stream defined by how it subscribes an observer.
    explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

    /// Delivers values and completion to `observer` until the subscription is
    /// disposed or the stream completes (which also ends the subscription).
    Subscription Subscribe(Observer<T> observer) const;
    /// Calls `onNext` for each value (it may take the value or nothing).
    template <detail::NextHandler<T> OnNextFn>
    Subscription Subscribe(OnNextFn&& onNext) const {
        return Subscribe(Observer<T>(std::forward<OnNextFn>(onNext)));
    }
    /// Calls `onNext` for each value and `onCompleted` when the stream ends.
    template <detail::NextHandler<T> OnNextFn, detail::CompletedHandler OnCompletedFn>
    Subscription Subscribe(OnNextFn&& onNext, OnCompletedFn&& onCompleted) const {
        return Subscribe(
            Observer<T>(std::forward<OnNextFn>(onNext), std::forward<OnCompletedFn>(onCompleted)));
    }
    /// Forwards every value and the completion to `subject` (defined in Subject.h).
    Subscription Subscribe(Subject<T>& subject) const;

    // Operators, defined in Operators.h. Each subscription to the result
    // subscribes to this stream anew; completion passes through all of them.

    /// Only the values for which `predicate(value)` is true.
    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const;
    /// Each value mapped through `selector`; an Observable of its result type.
    template <typename Selector>
    auto Select(Selector selector) const;
    /// The first value, then completion; the source is unsubscribed at once.
    /// A source that completes without a value just completes.
    Observable<T> First() const;
    /// The values until `other` emits its first value, then completion; both
    /// are unsubscribed. `other` completing without a value changes nothing.
    template <typename U>
    Observable<T> TakeUntil(Observable<U> other) const;
    /// Every value after the first `count`.
    Observable<T> Skip(std::size_t count) const;
    /// Values that differ (by `operator==`) from the one passed on before.
    Observable<T> DistinctUntilChanged() const;
    /// Each value replaced by Unit.
    Observable<Unit> AsUnitObservable() const;

private:
    SubscribeFunction _subscribe;
};

template <typename T>
Subscription Observable<T>::Subscribe(Observer<T> observer) const {
    if (!_subscribe) return {};
    auto gate = std::make_shared<detail::SubscriptionGate>();
    Observer<T> gated(
        [gate, observer](const T& value) {
            if (!gate->closed) observer.OnNext(value);
        },
        [gate, observer] {
            if (gate->closed) return;
            gate->Close();
            observer.OnCompleted();
        });
    Subscription upstream = _subscribe(std::move(gated));
    // The source may complete (or the observer be done, as with First) while
    // it subscribes, before there is an upstream handle to keep.
    if (gate->closed) {
        upstream.Dispose();
    } else {
        gate->upstream = std::move(upstream);
    }
    return Subscription([gate] { gate->Close(); });
}

}  // namespace engine

#include "engine/reactive/Operators.h"
