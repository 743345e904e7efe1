#pragma once
// Operators of Observable<T> (declared in Observable.h): Where, Select,
// First, TakeUntil, Skip, DistinctUntilChanged, AsUnitObservable.
//
//   // The first goal, unless the player died before it:
//   stage.OnGoal().TakeUntil(stage.OnDead()).First().Subscribe([this] { OnGoal(index); });
//   // A bool turned into one event when it becomes true:
//   Observable<Unit> onDead = isDead.Where([](bool dead) { return dead; }).AsUnitObservable();
//
// Every operator passes completion on. State kept by an operator (a count,
// the last value) belongs to one subscription, and is updated before the
// value is passed on, so a value emitted again from inside a handler sees it.

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/reactive/Observable.h"

namespace engine {

template <typename T>
template <typename Predicate>
Observable<T> Observable<T>::Where(Predicate predicate) const {
    static_assert(std::is_invocable_r_v<bool, Predicate&, const T&>, "Where needs a predicate of the value");
    return Observable<T>([source = *this, predicate](Observer<T> down) {
        return source.Subscribe(Observer<T>(
            [down, predicate](const T& value) mutable {
                if (predicate(value)) down.OnNext(value);
            },
            [down] { down.OnCompleted(); }));
    });
}

template <typename T>
template <typename Selector>
auto Observable<T>::Select(Selector selector) const {
    static_assert(std::is_invocable_v<Selector&, const T&>, "Select needs a function of the value");
    using R = std::decay_t<std::invoke_result_t<Selector&, const T&>>;
    static_assert(!std::is_void_v<R>, "Select needs a function that returns the new value");
    return Observable<R>([source = *this, selector](Observer<R> down) {
        return source.Subscribe(
            Observer<T>([down, selector](const T& value) mutable { down.OnNext(selector(value)); },
                        [down] { down.OnCompleted(); }));
    });
}

template <typename T>
Observable<T> Observable<T>::First() const {
    return Observable<T>([source = *this](Observer<T> down) {
        auto done = std::make_shared<bool>(false);
        return source.Subscribe(Observer<T>(
            [down, done](const T& value) {
                if (*done) return;
                *done = true;
                down.OnNext(value);
                down.OnCompleted();  // ends this subscription, and with it the source's
            },
            [down, done] {
                if (*done) return;
                *done = true;
                down.OnCompleted();
            }));
    });
}

template <typename T>
template <typename U>
Observable<T> Observable<T>::TakeUntil(Observable<U> other) const {
    return Observable<T>([source = *this, other = std::move(other)](Observer<T> down) -> Subscription {
        auto done = std::make_shared<bool>(false);
        auto finish = [down, done] {
            if (*done) return;
            *done = true;
            down.OnCompleted();
        };
        // `other` first: if it emits while subscribing (a reactive value),
        // the source is never subscribed at all.
        Subscription untilOther = other.Subscribe(Observer<U>([finish](const U&) { finish(); }));
        if (*done) return untilOther;
        Subscription fromSource = source.Subscribe(Observer<T>(
            [down, done](const T& value) {
                if (!*done) down.OnNext(value);
            },
            finish));
        auto both = std::make_shared<CompositeSubscription>();
        both->Add(std::move(untilOther));
        both->Add(std::move(fromSource));
        return Subscription([both] { both->Dispose(); });
    });
}

template <typename T>
Observable<T> Observable<T>::Skip(std::size_t count) const {
    return Observable<T>([source = *this, count](Observer<T> down) {
        return source.Subscribe(Observer<T>(
            [down, remaining = count](const T& value) mutable {
                if (remaining > 0) {
                    --remaining;
                    return;
                }
                down.OnNext(value);
            },
            [down] { down.OnCompleted(); }));
    });
}

template <typename T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    static_assert(std::equality_comparable<T>, "DistinctUntilChanged needs operator== on the value");
    return Observable<T>([source = *this](Observer<T> down) {
        return source.Subscribe(Observer<T>(
            [down, last = std::optional<T>()](const T& value) mutable {
                if (last && *last == value) return;
                last = value;
                down.OnNext(value);
            },
            [down] { down.OnCompleted(); }));
    });
}

template <typename T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

}  // namespace engine
