#pragma once
// Workers: background threads for blocking outside work (an HTTP fetch),
// (in the browser build, which has no threads, a job runs at once on the caller),
// with cancellation and a bounded join. The app owns one and joins it before
// the engine, the save and the log close.
//
//   engine::WorkerJob job = workers.Run("remote-config fetch", [state](std::stop_token stop) {
//       std::stop_callback abort(stop, [&] { client.stop(); });
//       state->Store(client.Get(...));          // only what the job owns, or thread-safe objects
//   });
//   if (job.Done()) ...                          // from the main thread
//   workers.CancelAndJoin(0.5);                  // at shutdown
//
// A job's function must touch only what it owns (captured by value or by
// shared pointer) and thread-safe objects: a job that outlives the bounded
// join is detached and may still finish after everything else is gone. It
// must not log after it was asked to stop (the log may be closed).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/StdCompat.h"

namespace engine {

/// Handle of one job; cheap to copy. An empty handle reads as done.
class WorkerJob {
public:
    WorkerJob() = default;
    /// True once the job's function has returned (or for an empty handle).
    bool Done() const;
    /// Waits until the job is done, `seconds` have passed or `stop()` says so
    /// (asked every 20 ms); true when the job is done.
    bool WaitFor(double seconds, const std::function<bool()>& stop = {}) const;
    /// Asks the job to stop (its stop callbacks run on this thread).
    void Cancel() const;

    /// A job that no worker thread runs: something else (the browser's fetch,
    /// which completes on the main loop) does the work and calls Finish().
    static WorkerJob Outside();
    /// Marks a job from Outside() done.
    void Finish() const;
    /// What Cancel() requests a stop on.
    std::stop_token StopToken() const;

private:
    friend class Workers;
    struct State;
    explicit WorkerJob(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

class Workers {
public:
    /// Seconds the destructor waits for unfinished jobs.
    static constexpr double DEFAULT_JOIN_SECONDS = 0.5;

    Workers() = default;
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// Starts `work` on a new thread. After CancelAndJoin nothing starts
    /// (an empty, done handle is returned).
    WorkerJob Run(std::string name, std::function<void(std::stop_token)> work);
    /// Waits until no job runs, `seconds` have passed or `stop()` says so; true when idle.
    bool WaitIdle(double seconds, const std::function<bool()>& stop = {});
    /// Asks every job to stop, waits up to `seconds` for them, joins the
    /// finished ones and detaches the rest (logged by name). Idempotent.
    void CancelAndJoin(double seconds = DEFAULT_JOIN_SECONDS);
    /// Jobs started and not yet finished.
    std::size_t Running() const;

private:
    struct Entry {
        std::string Name;
        std::shared_ptr<WorkerJob::State> State;
        std::thread Thread;
    };
    void ReapFinished();

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    bool _closed = false;
};

}  // namespace engine
