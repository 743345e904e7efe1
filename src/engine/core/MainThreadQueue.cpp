/*
 * Collects work from several threads under a lock and runs it in batches outside that lock.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>

#include "engine/log/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Swapping the batch out lets tasks run unlocked, so a task may call Post itself; its work
        // waits for the next Drain.
        batch.swap(_queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread task failed: ") + e.what());
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace engine
