#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Blink() {
//       while (true) {
//           _light->SetEnabled(!_light->Enabled());
//           co_await Seconds{0.5f};                 // scaled game time
//       }
//   }
//   SequenceHandle h = StartSequence(Blink());      // runs to its first wait now
//   StopSequence(h);
//
// Waits: `NextFrame{}`, `Seconds{s}`, `NextPhysicsStep{}`, `Until{pred}`, or
// another `Sequence` (runs it inline and continues when it ends). No wait, not
// even `Seconds{0}`, resumes in the frame in which it began. All sequences of a
// component stop when its object is deactivated or destroyed; a sequence never
// resumes before its owner's first-frame call.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/StdCompat.h"

namespace engine {

class Component;
class SequenceScheduler;

/// Bookkeeping shared by a running sequence and its nested sequences.
struct SequenceState {
    SequenceScheduler* scheduler = nullptr;
    Ref<Component> owner;
    std::coroutine_handle<> root;
    bool running = false;
    bool stopped = false;
};

/// Coroutine return type of a timed sequence.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<SequenceState> state;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    /// Awaiting a sequence runs it inline within the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : _handle(h) {}
    Handle _handle;
};

/// Resumes in the next frame, after the frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed (never in the same frame).
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes right after a later physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which `predicate` holds (checked once per frame).
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Names one started sequence so that it can be stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : _state(std::move(state)) {}
    /// True while the sequence has neither finished nor been stopped.
    bool IsRunning() const;
    std::shared_ptr<SequenceState> Lock() const { return _state.lock(); }

private:
    std::weak_ptr<SequenceState> _state;
};

}  // namespace engine
