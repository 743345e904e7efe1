#pragma once
// The receiving end of a stream: a value handler and a completion handler.
//
// Streams never raise errors; they end only by completion. A value handler
// may take the value (`const T&` or by value) or nothing at all:
//
//   Observer<int> log([](int level) { ... });
//   Observer<Unit> onDead([] { ... }, [] { /* stream ended */ });

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

/// A callable that takes a stream value, or takes nothing and ignores it.
/// (Invocability first: it rules out Observer itself before copyability is asked.)
template <typename F, typename T>
concept NextHandler = (std::invocable<std::decay_t<F>&, const T&> ||
                       std::invocable<std::decay_t<F>&>)&&std::copy_constructible<std::decay_t<F>>;

template <typename F>
concept CompletedHandler = std::invocable < std::decay_t<F>
& > &&std::copy_constructible<std::decay_t<F>>;

template <typename T, typename F>
std::function<void(const T&)> MakeNextHandler(F&& handler) {
    using Fn = std::decay_t<F>;
    if constexpr (std::invocable<Fn&, const T&>) {
        return [fn = Fn(std::forward<F>(handler))](const T& value) mutable { fn(value); };
    } else {
        return [fn = Fn(std::forward<F>(handler))](const T&) mutable { fn(); };
    }
}

}  // namespace detail

/// Receives the values of a stream and its completion. Cheap to copy: copies
/// share the same handlers (and their captured state).
template <typename T>
class Observer {
public:
    /// An observer that ignores everything.
    Observer() = default;
    /// Calls `onNext` for each value; ignores completion.
    template <detail::NextHandler<T> OnNextFn>
    explicit Observer(OnNextFn&& onNext)
        : _handlers(std::make_shared<const Handlers>(
              Handlers{detail::MakeNextHandler<T>(std::forward<OnNextFn>(onNext)), {}})) {}
    /// Calls `onNext` for each value and `onCompleted` when the stream ends.
    template <detail::NextHandler<T> OnNextFn, detail::CompletedHandler OnCompletedFn>
    Observer(OnNextFn&& onNext, OnCompletedFn&& onCompleted)
        : _handlers(std::make_shared<const Handlers>(
              Handlers{detail::MakeNextHandler<T>(std::forward<OnNextFn>(onNext)),
                       std::function<void()>(std::forward<OnCompletedFn>(onCompleted))})) {}

    void OnNext(const T& value) const {
        // Held for the call: the handler may drop the last other copy of this observer.
        const std::shared_ptr<const Handlers> handlers = _handlers;
        if (handlers && handlers->onNext) handlers->onNext(value);
    }
    void OnCompleted() const {
        const std::shared_ptr<const Handlers> handlers = _handlers;
        if (handlers && handlers->onCompleted) handlers->onCompleted();
    }

private:
    struct Handlers {
        std::function<void(const T&)> onNext;
        std::function<void()> onCompleted;
    };
    std::shared_ptr<const Handlers> _handlers;
};

}  // namespace engine
