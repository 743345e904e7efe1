/*
 * Ties coroutines to the scheduler. A nested sequence takes over its parent's state and keeps the
 * parent as its continuation, so a wait at any depth reaches the same scheduler and the child's
 * end leads back to the parent.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/SequenceScheduler.h"
#include "engine/log/Log.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto continuation = h.promise().continuation) return continuation;
    // A root has no continuation: control returns to whoever resumed it, and the frame stays
    // suspended for Finish to destroy.
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence stopped by an unknown exception");
    }
    // Makes Register refuse further waits and Resume destroy the frame.
    if (state) state->stopped = true;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    _handle.promise().state = parent.promise().state;
    _handle.promise().continuation = parent;
    // Returning the child's handle starts it at once, without a nested resume call.
    return _handle;
}

void NextFrame::await_suspend(Sequence::Handle h) {
    h.promise().state->scheduler->WaitFrame(h);
}

void Seconds::await_suspend(Sequence::Handle h) {
    h.promise().state->scheduler->WaitSeconds(h, seconds);
}

void NextPhysicsStep::await_suspend(Sequence::Handle h) {
    h.promise().state->scheduler->WaitPhysicsStep(h);
}

void Until::await_suspend(Sequence::Handle h) {
    h.promise().state->scheduler->WaitUntil(h, std::move(predicate));
}

bool SequenceHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->stopped && state->root && !state->root.done();
}

}  // namespace engine
