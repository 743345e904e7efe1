#pragma once
// A value that is also a stream of its changes.
//
// Subscribing delivers the current value at once, then every change. A change
// is a new value that is not `operator==` to the current one: ints and bools
// by value; collections live in `std::shared_ptr<const C>` and compare by
// identity, so an update builds a new collection and replaces the pointer
// (an equal-content copy still counts as a change, the same pointer never):
//
//   ReactiveValue<int> _selected{0};
//   ReactiveCollection<std::map<int, bool>> _unlockStateDic;
//   auto next = std::make_shared<std::map<int, bool>>(*_unlockStateDic.Value());
//   (*next)[id] = true;
//   _unlockStateDic.SetValue(std::move(next));   // every subscriber runs
//
// Subscribers run in subscription order. A value set from inside a handler is
// delivered at once to everyone; the older delivery then stops, so no
// subscriber is left holding a value older than the current one.
// ReadOnlyReactiveValue<T> is the view to publish: Value() and the stream.

#include <concepts>
#include <cstdint>
#include <memory>
#include <ranges>
#include <string_view>
#include <utility>

#include "engine/reactive/Observable.h"
#include "engine/reactive/ObserverList.h"

namespace engine {

namespace detail {

/// Plain collections would compare by content; they must be held by pointer.
template <typename T>
concept HeldByValue = !std::ranges::range<T> || std::convertible_to<const T&, std::string_view>;

template <typename T>
struct ReactiveValueState {
    explicit ReactiveValueState(T initial) : value(std::move(initial)) {}

    T value;
    ObserverList<T> observers;
    std::uint64_t version = 0;  // counts delivered changes
    bool completed = false;
    bool ownerAlive = true;

    static Subscription Subscribe(const std::weak_ptr<ReactiveValueState>& weak, Observer<T> observer) {
        const std::shared_ptr<ReactiveValueState> state = weak.lock();
        if (!state) return {};
        if (state->completed) {
            observer.OnCompleted();
            return {};
        }
        const T current = state->value;  // a handler may replace the value
        if (!state->ownerAlive) {
            observer.OnNext(current);
            return {};
        }
        // Added before the first call, so a change made by that call reaches it too.
        Subscription subscription =
            ObserverList<T>::Add(std::shared_ptr<ObserverList<T>>(state, &state->observers), observer);
        observer.OnNext(current);
        return subscription;
    }

    static Observable<T> MakeObservable(const std::shared_ptr<ReactiveValueState>& state) {
        return Observable<T>([weak = std::weak_ptr<ReactiveValueState>(state)](Observer<T> observer) {
            return Subscribe(weak, std::move(observer));
        });
    }
};

}  // namespace detail

template <typename T>
class ReadOnlyReactiveValue;

/// A read-write reactive value (main thread only).
template <typename T>
class ReactiveValue : public Observable<T> {
    static_assert(std::equality_comparable<T>, "a reactive value needs operator== to tell changes");
    static_assert(detail::HeldByValue<T>,
                  "hold a collection as std::shared_ptr<const C> (ReactiveCollection<C>): it changes "
                  "only by replacement and compares by identity");

public:
    ReactiveValue() requires std::default_initializable<T> : ReactiveValue(T{}) {}
    explicit ReactiveValue(T initial) : ReactiveValue(std::make_shared<State>(std::move(initial))) {}
    ReactiveValue(const ReactiveValue&) = delete;
    ReactiveValue& operator=(const ReactiveValue&) = delete;
    ~ReactiveValue() {
        _state->ownerAlive = false;
        _state->observers.DeactivateAll();
    }

    /// The current value (also after completion).
    const T& Value() const { return _state->value; }
    /// Stores `value`; when it differs from the current one, delivers it to
    /// every subscriber (not after completion).
    void SetValue(T value) {
        const std::shared_ptr<State> state = _state;  // `this` may die in a handler
        if (state->value == value) return;
        state->value = std::move(value);
        if (state->completed) return;
        const std::uint64_t version = ++state->version;
        const T delivered = state->value;
        state->observers.ForEach([&delivered](const Observer<T>& observer) { observer.OnNext(delivered); },
                                 [&state, version] { return state->version == version; });
    }
    /// Ends the stream: completes every subscriber once and drops them.
    /// Later subscribers are completed at once; Value() stays readable.
    void OnCompleted() {
        const std::shared_ptr<State> state = _state;
        if (state->completed) return;
        state->completed = true;
        state->observers.ForEach([](const Observer<T>& observer) { observer.OnCompleted(); });
        state->observers.DeactivateAll();
    }

    bool IsCompleted() const { return _state->completed; }
    bool HasObservers() const { return _state->observers.Count() > 0; }

    /// The stream only (current value, then changes).
    Observable<T> AsObservable() const { return Observable<T>(*this); }
    /// The view to publish: Value() and the stream, no SetValue.
    ReadOnlyReactiveValue<T> AsReadOnly() const { return ReadOnlyReactiveValue<T>(*this); }

private:
    using State = detail::ReactiveValueState<T>;
    friend class ReadOnlyReactiveValue<T>;

    explicit ReactiveValue(std::shared_ptr<State> state)
        : Observable<T>(State::MakeObservable(state)), _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

/// A read-only view of a ReactiveValue: its current value and its stream.
/// Copyable; once the source is destroyed it keeps the last value and its
/// subscribers get that value and nothing more.
template <typename T>
class ReadOnlyReactiveValue : public Observable<T> {
public:
    ReadOnlyReactiveValue(const ReactiveValue<T>& source)  // NOLINT: a view converts implicitly
        : Observable<T>(source), _state(source._state) {}

    /// The source's current value.
    const T& Value() const { return _state->value; }

private:
    std::shared_ptr<const detail::ReactiveValueState<T>> _state;
};

/// A reactive collection: replaced as a whole, compared by identity.
template <typename C>
using ReactiveCollection = ReactiveValue<std::shared_ptr<const C>>;

}  // namespace engine
