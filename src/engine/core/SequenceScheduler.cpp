/*
 * Runs the timed sequences and delayed calls of components. An awaiter files a wait through
 * Register, and the frame and physics passes hand ready ones to Resume, which runs the coroutine
 * to its next suspension and calls Finish if it ended or was stopped. Both passes swap their list
 * out first, since resumed code may file new waits.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Game time is a float sum of frame deltas: a wait due at 0.62 s must not slip
// a frame because 31 steps of 0.02 add up to 0.61999995. Same tolerance as the
// fixed-step clock.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

SequenceScheduler::Wait SequenceScheduler::MakeWait(WaitKind kind, std::shared_ptr<SequenceState> state,
                                                    std::coroutine_handle<> handle) {
    Wait wait;
    wait.kind = kind;
    wait.state = std::move(state);
    wait.handle = handle;
    return wait;
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& state : _running) {
        state->stopped = true;
        if (state->root) state->root.destroy();
        state->root = {};
    }
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    auto state = std::make_shared<SequenceState>();
    state->scheduler = this;
    state->owner = Ref<Component>(&owner);
    state->root = handle;
    handle.promise().state = state;
    _running.push_back(state);
    // This wait is never queued, so neither the frame test nor the owner's start holds back the
    // first run. A sequence that ends without waiting is already finished when Start returns.
    Resume(MakeWait(WaitKind::Frame, state, handle));
    return SequenceHandle(state);
}

// Call this only while the sequence is suspended, as a running coroutine must not be destroyed.
// Clearing root tells other holders of the state that the frame is gone.
void SequenceScheduler::Finish(const std::shared_ptr<SequenceState>& state) {
    state->stopped = true;
    if (state->root) state->root.destroy();
    state->root = {};
    _running.erase(std::remove(_running.begin(), _running.end(), state), _running.end());
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& state) {
    if (!state || !state->root) return;
    state->stopped = true;
    // A sequence stopping itself (or its owner) is destroyed once it suspends.
    if (!state->running) Finish(state);
}

void SequenceScheduler::StopOwnedBy(const Component& owner) {
    // Collected first because Stop can erase from _running through Finish, which would invalidate
    // the loop. Sequences whose owner is already gone are stopped too.
    std::vector<std::shared_ptr<SequenceState>> owned;
    for (auto& state : _running)
        if (state->owner.GetObject() == &owner || !state->owner) owned.push_back(state);
    for (auto& state : owned) Stop(state);
}

void SequenceScheduler::Resume(const Wait& wait) {
    auto state = wait.state;  // keep alive through the resumption
    state->running = true;
    std::coroutine_handle<> handle = wait.handle;
    // This is the innermost waiting coroutine, not always the root; a child that ends passes on to
    // its parent within this same call.
    handle.resume();
    state->running = false;
    if (state->stopped || !state->root || state->root.done()) Finish(state);
}

void SequenceScheduler::Register(Sequence::Handle h, Wait wait) {
    auto& state = h.promise().state;
    if (state->stopped) return;  // will be destroyed by the resumer
    wait.state = state;
    wait.handle = h;
    // A wait filed in frame 10 is ready in frame 11 at the earliest, whatever its kind.
    wait.frame = _engine.Time().frameCount;
    if (wait.kind == WaitKind::PhysicsStep)
        _stepWaits.push_back(std::move(wait));
    else
        _frameWaits.push_back(std::move(wait));
}

void SequenceScheduler::WaitFrame(Sequence::Handle h) {
    Register(h, MakeWait(WaitKind::Frame));
}

void SequenceScheduler::WaitSeconds(Sequence::Handle h, float seconds) {
    Wait wait = MakeWait(WaitKind::Seconds);
    wait.wakeTime = static_cast<double>(_engine.Time().time) + seconds;
    Register(h, std::move(wait));
}

void SequenceScheduler::WaitUntil(Sequence::Handle h, std::function<bool()> predicate) {
    Wait wait = MakeWait(WaitKind::Until);
    wait.predicate = std::move(predicate);
    Register(h, std::move(wait));
}

void SequenceScheduler::WaitPhysicsStep(Sequence::Handle h) {
    Register(h, MakeWait(WaitKind::PhysicsStep));
}

namespace {

// An absent owner does not block, because both passes stop such sequences before asking.
bool OwnerBlocks(const SequenceState& state) {
    const Component* owner = state.owner.Get();
    return owner && !owner->HasStarted();
}

}  // namespace

void SequenceScheduler::ResumeFrameWaits() {
    const auto frame = _engine.Time().frameCount;
    const double now = _engine.Time().time;
    std::vector<Wait> waits;
    waits.swap(_frameWaits);
    std::vector<Wait> kept;
    for (auto& wait : waits) {
        // Waits of a stopped sequence stay queued until here and must be dropped before their
        // handle, which may be destroyed, is used.
        if (wait.state->stopped || !wait.state->root) continue;
        if (!wait.state->owner) {
            Stop(wait.state);
            continue;
        }
        bool ready = wait.frame < frame && !OwnerBlocks(*wait.state);
        if (ready && wait.kind == WaitKind::Seconds) ready = now + TIME_TOLERANCE >= wait.wakeTime;
        // Asked last, so the predicate runs only after the frame and owner tests pass; an empty
        // one counts as true.
        if (ready && wait.kind == WaitKind::Until) ready = !wait.predicate || wait.predicate();
        if (ready)
            Resume(wait);
        else
            kept.push_back(std::move(wait));
    }
    // Waits registered while resuming go after the ones still pending.
    kept.insert(kept.end(), std::make_move_iterator(_frameWaits.begin()),
                std::make_move_iterator(_frameWaits.end()));
    _frameWaits.swap(kept);
}

void SequenceScheduler::ResumePhysicsStepWaits() {
    const auto frame = _engine.Time().frameCount;
    std::vector<Wait> waits;
    waits.swap(_stepWaits);
    std::vector<Wait> kept;
    for (auto& wait : waits) {
        if (wait.state->stopped || !wait.state->root) continue;
        if (!wait.state->owner) {
            Stop(wait.state);
            continue;
        }
        // The test is on frames, not steps: a wait filed in frame 10 stays queued through any
        // further pass in that frame.
        if (wait.frame < frame && !OwnerBlocks(*wait.state))
            Resume(wait);
        else
            kept.push_back(std::move(wait));
    }
    kept.insert(kept.end(), std::make_move_iterator(_stepWaits.begin()),
                std::make_move_iterator(_stepWaits.end()));
    _stepWaits.swap(kept);
}

void SequenceScheduler::Invoke(Component& owner, const std::string& name, float delay,
                               std::function<void()> call) {
    // A negative delay counts as zero. The raw owner address is kept for matching in the cancel
    // methods, which works even after the Ref reads as absent.
    DelayedCall entry{Ref<Component>(&owner),
                      &owner,
                      name,
                      static_cast<double>(_engine.Time().time) + std::max(0.0f, delay),
                      _engine.Time().frameCount,
                      _nextOrder++,
                      std::move(call)};
    _calls.push_back(std::move(entry));
}

void SequenceScheduler::CancelInvoke(const Component& owner, const std::string& name) {
    // Searching _dueBatch too lets a running call cancel a later one of the same pass. Entries are
    // only flagged, since RunDelayedCalls may be iterating over them.
    for (auto* list : {&_calls, &_dueBatch})
        for (auto& call : *list)
            if (call.ownerKey == &owner && call.name == name) call.cancelled = true;
}

void SequenceScheduler::CancelAllInvokes(const Component& owner) {
    for (auto* list : {&_calls, &_dueBatch})
        for (auto& call : *list)
            if (call.ownerKey == &owner) call.cancelled = true;
}

bool SequenceScheduler::IsInvoking(const Component& owner, const std::string& name) const {
    for (const auto* list : {&_calls, &_dueBatch})
        for (const auto& call : *list)
            if (!call.cancelled && !call.done && call.ownerKey == &owner && call.name == name && call.owner)
                return true;
    return false;
}

// Runs due calls in scheduling order, not by due time: one due at 1.5 but filed first runs before
// one due at 1.2 if both come up in the same pass.
void SequenceScheduler::RunDelayedCalls() {
    const auto frame = _engine.Time().frameCount;
    const double now = _engine.Time().time;
    std::vector<DelayedCall> later;
    for (auto& call : _calls) {
        if (call.cancelled || !call.owner) continue;
        if (call.frame < frame && now + TIME_TOLERANCE >= call.dueTime)
            _dueBatch.push_back(std::move(call));
        else
            later.push_back(std::move(call));
    }
    // Done before running anything, so an Invoke made by a call lands in _calls and waits for a
    // later frame.
    _calls.swap(later);
    // _calls was kept in scheduling order, so the batch is too.
    for (std::size_t i = 0; i < _dueBatch.size(); ++i) {
        // A call cancelled or orphaned by an earlier call of this batch is dropped.
        if (_dueBatch[i].cancelled || !_dueBatch[i].owner) continue;
        // Set before the call, so IsInvoking no longer counts this entry while it runs.
        _dueBatch[i].done = true;
        auto call = _dueBatch[i].call;
        call();
    }
    _dueBatch.clear();
}

}  // namespace engine
