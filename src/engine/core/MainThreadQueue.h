#pragma once
// Work posted from other threads (the remote-configuration fetch) to run on
// the main thread; the frame loop drains it once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    /// Thread-safe: queues `work` for the next drain.
    void Post(std::function<void()> work);
    /// Runs everything posted before this call, in posting order. Main thread only.
    void Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace engine
