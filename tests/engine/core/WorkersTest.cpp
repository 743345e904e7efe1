// Worker threads: a job that honours its stop token is joined at once on
// cancel; one that does not is left to finish without blocking shutdown.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/WallClock.h"
#include "engine/core/Workers.h"

namespace {

using namespace std::chrono_literals;

TEST(Workers, CancelStopsCooperatingJobsAndDetachesStuckOnesWithinTheBound) {
    // The flags are shared and each job copies the pointer, because the stuck job's thread
    // outlives the Workers object; a flag captured by reference would tie that thread to this
    // stack frame.
    auto stuckRelease = std::make_shared<std::atomic<bool>>(false);
    auto cooperatingEnded = std::make_shared<std::atomic<bool>>(false);
    // Declared outside the inner scope so that the stuck job can still be waited for after its
    // Workers object is gone.
    engine::WorkerJob cooperating, stuck;
    {
        engine::Workers workers;
        cooperating = workers.Run("cooperating", [cooperatingEnded](std::stop_token stop) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
            *cooperatingEnded = true;
        });
        stuck = workers.Run("stuck", [stuckRelease](std::stop_token) {
            while (!*stuckRelease) std::this_thread::sleep_for(1ms);
        });
        // The job loops until its token is stopped, so this wait has to run out, which also gives
        // both threads time to start.
        EXPECT_FALSE(cooperating.WaitFor(0.05));
        EXPECT_EQ(workers.Running(), 2u);
        const auto start = std::chrono::steady_clock::now();
        // The argument is in seconds. The check after it allows 5 s rather than 0.2 s, so that a
        // loaded machine does not fail the test.
        workers.CancelAndJoin(0.2);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "bounded, not waiting for the stuck job";
        EXPECT_TRUE(*cooperatingEnded);
        EXPECT_TRUE(cooperating.Done());
        EXPECT_FALSE(stuck.Done());
        // Run still returns a usable handle here, and it counts as done at once, so a caller that
        // waits on it does not hang.
        EXPECT_TRUE(workers.Run("late", [](std::stop_token) {}).Done()) << "nothing starts after the join";
    }
    *stuckRelease = true;
    // Letting the detached thread end before the test returns keeps it from running into later
    // tests, and shows that the handle works without its Workers.
    EXPECT_TRUE(stuck.WaitFor(5.0));
}

TEST(Workers, WaitIdleEndsEarlyWhenAskedToStop) {
    engine::Workers workers;
    workers.Run("sleeper", [](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
    });
    std::atomic<int> asked{0};
    // The predicate answers false for calls 1 to 3 and true on call 4. The sleeper is still
    // running then, so the result is false, long before the 30 s are over.
    EXPECT_FALSE(workers.WaitIdle(30.0, [&] { return ++asked > 3; }));
    EXPECT_GT(asked.load(), 3);
}

TEST(Workers, AnOutsideJobIsDoneWhenFinishedAndCancelRequestsItsStop) {
    engine::WorkerJob job = engine::WorkerJob::Outside();
    EXPECT_FALSE(job.Done());
    EXPECT_FALSE(job.WaitFor(0.05));
    bool stopped = false;
    // A stop callback runs inside the call that requests the stop, on the same thread, so a plain
    // bool is enough and it is already set when Cancel returns.
    std::stop_callback onStop(job.StopToken(), [&] { stopped = true; });
    job.Cancel();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(job.Done()) << "a cancel asks; only Finish ends the job";
    job.Finish();
    EXPECT_TRUE(job.Done());
    EXPECT_TRUE(job.WaitFor(0.0));
    // A default-made job has no work behind it, yet its token can be asked and reports no stop.
    EXPECT_TRUE(engine::WorkerJob().StopToken().stop_requested() == false);
}

TEST(WallClock, FormatsUtcAndLocalTimeWithoutTheProcessTimeZone) {
    struct Case {
        double Unix;
        long Offset;
        const char* Utc;
        const char* Local;
    };
    // The fractions .125 and .5 are exact in binary, so the milliseconds are too. An offset of
    // -18000 s is five hours back, which takes midnight on the leap day to 19:00 the day before.
    // For -1.5 the seconds must round down to 58, not towards zero to 59.
    for (const Case& c : std::vector<Case>{
             {0.0, 0, "1970-01-01T00:00:00.000Z", "1970-01-01 00:00:00"},
             {1798107879.125, 3600, "2026-12-24T10:24:39.125Z", "2026-12-24 11:24:39"},
             {951782400.0, -18000, "2000-02-29T00:00:00.000Z", "2000-02-28 19:00:00"},
             {-1.5, 0, "1969-12-31T23:59:58.500Z", "1969-12-31 23:59:58"},
         }) {
        // A fixed offset makes the local text independent of the machine's own zone. NowUtc is
        // there to complete the interface; the instant to format is passed in separately.
        struct Fixed final : engine::IWallClock {
            long Offset = 0;
            std::chrono::system_clock::time_point NowUtc() const override { return {}; }
            long LocalOffsetSeconds(std::chrono::system_clock::time_point) const override { return Offset; }
        } clock;
        clock.Offset = c.Offset;
        const auto when = engine::FromUnixSeconds(c.Unix);
        EXPECT_EQ(engine::FormatUtcIso8601(when), c.Utc);
        EXPECT_EQ(engine::FormatLocalDateTime(clock, when), c.Local);
    }
}

}  // namespace
