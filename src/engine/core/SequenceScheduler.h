#pragma once
// Runs the waits of timed sequences and the delayed calls of components.
// Owned by the engine; the frame loop calls the Resume… functions at their
// places in the frame order (see Engine.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Engine;

class SequenceScheduler {
public:
    explicit SequenceScheduler(Engine& engine) : _engine(engine) {}
    ~SequenceScheduler();

    /// Starts `sequence` for `owner`: runs it now up to its first wait.
    SequenceHandle Start(Component& owner, Sequence sequence);
    /// Stops one sequence (safe from inside it: it ends at its next wait).
    void Stop(const std::shared_ptr<SequenceState>& state);
    /// Stops every sequence of `owner` (deactivation, destruction).
    void StopOwnedBy(const Component& owner);

    void WaitFrame(Sequence::Handle h);
    void WaitSeconds(Sequence::Handle h, float seconds);
    void WaitUntil(Sequence::Handle h, std::function<bool()> predicate);
    void WaitPhysicsStep(Sequence::Handle h);

    /// Resumes sequences waiting a frame, for seconds or for a condition (frame step 5).
    void ResumeFrameWaits();
    /// Resumes sequences waiting for the physics step (end of each fixed step).
    void ResumePhysicsStepWaits();

    /// Schedules `call` of `owner` under `name` after `delay` seconds of scaled time.
    void Invoke(Component& owner, const std::string& name, float delay, std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string& name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    /// Runs due delayed calls in scheduling order (frame step 5, after sequences).
    void RunDelayedCalls();

    /// Number of waits pending (for tests and debugging).
    std::size_t PendingWaits() const { return _frameWaits.size() + _stepWaits.size(); }

private:
    enum class WaitKind { Frame, Seconds, Until, PhysicsStep };
    struct Wait {
        std::shared_ptr<SequenceState> state;
        std::coroutine_handle<> handle;
        WaitKind kind = WaitKind::Frame;
        double wakeTime = 0.0;
        std::function<bool()> predicate;
        std::uint64_t frame = 0;
    };
    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double dueTime;
        std::uint64_t frame;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
        bool done = false;
    };

    static Wait MakeWait(WaitKind kind, std::shared_ptr<SequenceState> state = nullptr,
                         std::coroutine_handle<> handle = {});
    void Register(Sequence::Handle h, Wait wait);
    void Resume(const Wait& wait);
    void Finish(const std::shared_ptr<SequenceState>& state);

    Engine& _engine;
    std::vector<std::shared_ptr<SequenceState>> _running;
    std::vector<Wait> _frameWaits;
    std::vector<Wait> _stepWaits;
    std::vector<DelayedCall> _calls;
    std::vector<DelayedCall> _dueBatch;
    std::uint64_t _nextOrder = 0;
};

}  // namespace engine
