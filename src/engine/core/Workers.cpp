/*
 * Runs each job on a thread of its own and lets callers wait for it, cancel it or shut all of them
 * down. Thread, handle and entry share one State, so a job can outlive both its handle and the
 * Workers object. Cancelling is cooperative: it only signals the stop token, which the work has to
 * check. Shutdown closes the door to new jobs, signals the running ones, then waits.
 */
#include "engine/core/Workers.h"

#include <chrono>

#include "engine/log/Log.h"

namespace engine {

struct WorkerJob::State {
    // Guards Done; waiters sleep on Finished with this mutex.
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    std::stop_source Stop;
};

namespace {

// Nothing signals Finished when a caller's stop condition turns true, so waits wake this often to
// ask it.
constexpr auto POLL = std::chrono::milliseconds(20);

}  // namespace

// An empty handle counts as done, such as the one Run returns after shutdown.
bool WorkerJob::Done() const {
    if (!_state) return true;
    std::lock_guard lock(_state->Mutex);
    return _state->Done;
}

// `stop` is called with the job's mutex held, so it must not call Done, WaitFor or Finish on the
// same job. A wait of 0.05 s sleeps for about 20, 20 and 10 ms; zero seconds just checks once.
bool WorkerJob::WaitFor(double seconds, const std::function<bool()>& stop) const {
    if (!_state) return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock lock(_state->Mutex);
    while (!_state->Done) {
        const Clock::time_point now = Clock::now();
        if (now >= end || (stop && stop())) return false;
        _state->Finished.wait_until(lock, std::min(end, now + POLL));
    }
    return true;
}

void WorkerJob::Cancel() const {
    if (_state) _state->Stop.request_stop();
}

// Makes a job that has no thread here: its holder must call Finish, and WaitIdle, Running and
// CancelAndJoin do not see it.
WorkerJob WorkerJob::Outside() {
    return WorkerJob(std::make_shared<State>());
}

void WorkerJob::Finish() const {
    if (!_state) return;
    // Setting Done under the lock prevents a waiter from missing the signal between its check and
    // its sleep.
    std::lock_guard lock(_state->Mutex);
    _state->Done = true;
    _state->Finished.notify_all();
}

std::stop_token WorkerJob::StopToken() const {
    return _state ? _state->Stop.get_token() : std::stop_token();
}

Workers::~Workers() {
    CancelAndJoin(DEFAULT_JOIN_SECONDS);
}

WorkerJob Workers::Run(std::string name, std::function<void(std::stop_token)> work) {
    std::lock_guard lock(_mutex);
    if (_closed) return WorkerJob();
    ReapFinished();
    auto state = std::make_shared<WorkerJob::State>();
#ifdef __EMSCRIPTEN__
    // The browser build runs no threads: the job runs here, to its end.
    work(state->Stop.get_token());
    state->Done = true;
    return WorkerJob(state);
#endif
    // The thread holds its own reference to the state. The work must not throw, since an exception
    // leaving a thread ends the program.
    std::thread thread([state, work = std::move(work)] {
        work(state->Stop.get_token());
        std::lock_guard done(state->Mutex);
        state->Done = true;
        state->Finished.notify_all();
    });
    _entries.push_back({std::move(name), state, std::move(thread)});
    return WorkerJob(state);
}

// Waits on a copy of the list so that _mutex stays free; jobs started later are not covered. All
// share one deadline: with 2 s, a first job taking 1.5 s leaves 0.5 s for the next.
bool Workers::WaitIdle(double seconds, const std::function<bool()>& stop) {
    std::vector<std::shared_ptr<WorkerJob::State>> states;
    {
        std::lock_guard lock(_mutex);
        for (const Entry& entry : _entries) states.push_back(entry.State);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (const auto& state : states) {
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        if (!WorkerJob(state).WaitFor(std::max(0.0, left), stop)) return false;
    }
    return true;
}

void Workers::CancelAndJoin(double seconds) {
    std::vector<Entry> entries;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        entries.swap(_entries);
    }
    // Signals all jobs before waiting for any, so that they wind down side by side within the
    // shared deadline.
    for (const Entry& entry : entries) entry.State->Stop.request_stop();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (Entry& entry : entries) {
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        if (WorkerJob(entry.State).WaitFor(std::max(0.0, left))) {
            entry.Thread.join();
        } else {
            // It holds only what it owns; it ends on its own (its timeouts bound it).
            Log::Warning("worker '{}' did not stop within {} s; left to finish on its own", entry.Name,
                         seconds);
            // Destroying a thread that is neither joined nor detached would end the program.
            entry.Thread.detach();
        }
    }
}

std::size_t Workers::Running() const {
    std::lock_guard lock(_mutex);
    std::size_t running = 0;
    for (const Entry& entry : _entries)
        if (!WorkerJob(entry.State).Done()) ++running;
    return running;
}

// The caller must hold _mutex. Joining is brief because the work has already returned, and it must
// precede the erase.
void Workers::ReapFinished() {
    std::erase_if(_entries, [](Entry& entry) {
        if (!WorkerJob(entry.State).Done()) return false;
        entry.Thread.join();
        return true;
    });
}

}  // namespace engine
