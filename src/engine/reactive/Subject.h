#pragma once
// A stream that its owner feeds by hand: OnNext emits a value to the
// subscribers it has at that moment, in subscription order; OnCompleted ends
// the stream for good.
//
//   Subject<Unit> _goalSbj;                        // owned by the Stage
//   Observable<Unit> OnGoal() const { return _goalSbj.AsObservable(); }
//   _goalSbj.OnNext();                             // every subscriber runs now
//
// A subject is an observer too: `other.Subscribe(_deadSbj)` forwards other's
// values and its completion. Subscribing or disposing from inside a handler
// is safe: a subscriber added during a delivery gets the next value, not the
// current one; one disposed during it is not called if not yet reached. A
// value emitted from inside a handler is delivered at once, to everyone,
// before the outer delivery goes on. Destroying a subject ends delivery
// without completing anyone.

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/reactive/Observable.h"
#include "engine/reactive/ObserverList.h"
#include "engine/reactive/Unit.h"

namespace engine {

template <typename T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() {
        _state->ownerAlive = false;
        _state->observers.DeactivateAll();
    }

    /// Delivers `value` to the current subscribers; nothing after completion.
    void OnNext(T value) {
        const std::shared_ptr<State> state = _state;  // `this` may die in a handler
        Emit(*state, value);
    }
    /// Emits one unit event.
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
    /// Completes every subscriber once and drops them all; later subscribers
    /// are completed at once, later values are ignored.
    void OnCompleted() {
        const std::shared_ptr<State> state = _state;
        Complete(*state);
    }

    bool IsCompleted() const { return _state->completed; }
    bool HasObservers() const { return _state->observers.Count() > 0; }

    /// This subject seen as a stream only (no OnNext).
    Observable<T> AsObservable() const { return Observable<T>(*this); }
    /// An observer that feeds this subject (values and completion); it does
    /// nothing once the subject is destroyed.
    Observer<T> AsObserver() const {
        return Observer<T>(
            [weak = std::weak_ptr<State>(_state)](const T& value) {
                if (const std::shared_ptr<State> state = weak.lock()) Emit(*state, value);
            },
            [weak = std::weak_ptr<State>(_state)] {
                if (const std::shared_ptr<State> state = weak.lock()) Complete(*state);
            });
    }

private:
    struct State {
        detail::ObserverList<T> observers;
        bool completed = false;
        bool ownerAlive = true;
    };

    explicit Subject(std::shared_ptr<State> state)
        : Observable<T>([weak = std::weak_ptr<State>(state)](Observer<T> observer) {
              return SubscribeTo(weak, std::move(observer));
          }),
          _state(std::move(state)) {}

    static Subscription SubscribeTo(const std::weak_ptr<State>& weak, Observer<T> observer) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state || !state->ownerAlive) return {};
        if (state->completed) {
            observer.OnCompleted();
            return {};
        }
        return detail::ObserverList<T>::Add(
            std::shared_ptr<detail::ObserverList<T>>(state, &state->observers), std::move(observer));
    }

    static void Emit(State& state, const T& value) {
        if (state.completed) return;
        state.observers.ForEach([&value](const Observer<T>& observer) { observer.OnNext(value); });
    }

    static void Complete(State& state) {
        if (state.completed) return;
        state.completed = true;
        state.observers.ForEach([](const Observer<T>& observer) { observer.OnCompleted(); });
        state.observers.DeactivateAll();
    }

    std::shared_ptr<State> _state;
};

template <typename T>
Subscription Observable<T>::Subscribe(Subject<T>& subject) const {
    return Subscribe(subject.AsObserver());
}

}  // namespace engine
