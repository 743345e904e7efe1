// Timed sequences and delayed calls against scaled time and the step clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Checks coroutine sequences and delayed calls driven by a component, along with the main-thread
// queue and seeded random numbers. Runner's sequences append to a log as they pass each wait, and
// the tests compare that log with frames they advance by hand. Fixture runs one frame in advance,
// so the clock already stands at 1/60 s when a test begins. The sequence that destroys its own
// runner writes to this global list, because the runner's log goes away with it.
std::vector<std::string> g_outliving;  // outlives a destroyed runner

class Runner : public Component {
    ENGINE_COMPONENT(Runner)
public:
    std::vector<std::string> log;
    SequenceHandle handle;

    Sequence WaitSeconds(float s) {
        log.push_back("begin");
        co_await Seconds{s};
        log.push_back("after@" + std::to_string(static_cast<int>(GetEngine().Time().time * 1000 + 0.5)));
    }
    Sequence Nested() {
        log.push_back("outer");
        // The outer sequence is suspended until Inner finishes, then goes on within the same
        // frame.
        co_await Inner();
        log.push_back("outer-done");
    }
    Sequence Inner() {
        co_await NextFrame{};
        log.push_back("inner");
    }
    Sequence StepTimes() {
        for (int i = 0; i < 3; ++i) {
            co_await NextPhysicsStep{};
            // Hundredths of a second, rounded. A resumed step wait sees the step's time, so the
            // first entry is 2 (0.02 s), where the frame's time of about 0.033 s would give 3.
            log.push_back("step@" + std::to_string(static_cast<int>(GetEngine().Time().time * 100 + 0.5)));
        }
    }
    Sequence Forever() {
        while (true) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Sequence SelfDestruct() {
        co_await NextFrame{};
        // Does not cut the coroutine short: it runs on to its next wait and is dropped there. Past
        // this point it must not touch the runner's members.
        Engine::Destroy(GetGameObject());
        g_outliving.push_back("still running until next wait");
        co_await NextFrame{};
        g_outliving.push_back("never");
    }
};

// Members initialise in declaration order, so the engine must stay ahead of the object and the
// object ahead of the runner.
struct Fixture {
    Engine engine;
    GameObject& object = engine.CreateGameObject("Runner");
    Runner& runner = object.AddComponent<Runner>();
    Fixture() { engine.Frame(1.0f / 60.0f); }  // Start
};

}  // namespace

TEST(Sequences, RunToFirstWaitAtOnceAndNeverResumeInTheSameFrame) {
    Fixture f;
    // Even a wait of zero seconds suspends, so "begin" is logged before this call returns and the
    // rest has to wait for a later frame.
    f.runner.StartSequence(f.runner.WaitSeconds(0.0f));
    EXPECT_EQ(f.runner.log, (std::vector<std::string>{"begin"}));
    f.engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(f.runner.log.size(), 2u);
}

TEST(Sequences, SecondsFollowScaledTime) {
    Fixture f;  // t = 1/60
    f.engine.SetTimeScale(0.5f);
    f.runner.StartSequence(f.runner.WaitSeconds(0.1f));
    int frames = 0;
    // The cap of 100 frames turns a wait that never ends into a failed check instead of a hang.
    while (f.runner.log.size() < 2 && frames < 100) {
        f.engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 12);  // 0.1 s of game time at half speed = 12 real frames
}

TEST(Sequences, PhysicsStepWaitsReadTheStepClock) {
    Fixture f;
    f.runner.StartSequence(f.runner.StepTimes());
    for (int i = 0; i < 6; ++i) f.engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(f.runner.log, (std::vector<std::string>{"step@2", "step@4", "step@6"}));
}

TEST(Sequences, NestedSequenceContinuesTheOuterOne) {
    Fixture f;
    f.runner.StartSequence(f.runner.Nested());
    EXPECT_EQ(f.runner.log, (std::vector<std::string>{"outer"}));
    f.engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(f.runner.log, (std::vector<std::string>{"outer", "inner", "outer-done"}));
}

TEST(Sequences, StopByHandleDeactivationAndDestruction) {
    Fixture f;
    auto h = f.runner.StartSequence(f.runner.Forever());
    f.engine.Frame(0.01f);
    EXPECT_EQ(f.runner.log.size(), 1u);
    f.runner.StopSequence(h);
    EXPECT_FALSE(h.IsRunning());
    f.engine.Frame(0.01f);
    EXPECT_EQ(f.runner.log.size(), 1u);

    f.runner.StartSequence(f.runner.Forever());
    // Deactivation ends the sequence for good. Switching the object back on does not revive it, so
    // the log gains no second tick.
    f.object.SetActive(false);
    f.object.SetActive(true);
    f.engine.Frame(0.01f);
    EXPECT_EQ(f.runner.log.size(), 1u);
    // Starting on an inactive object does nothing.
    f.object.SetActive(false);
    EXPECT_FALSE(f.runner.StartSequence(f.runner.Forever()).IsRunning());
    f.object.SetActive(true);

    f.runner.StartSequence(f.runner.SelfDestruct());
    // The first frame resumes the sequence, which destroys the runner. The second would log
    // "never" if the pending wait had survived.
    f.engine.Frame(0.01f);
    f.engine.Frame(0.01f);
    EXPECT_EQ(g_outliving, (std::vector<std::string>{"still running until next wait"}));
    EXPECT_EQ(f.engine.Scheduler().PendingWaits(), 0u);
}

TEST(DelayedCalls, OrderCancelAndLifetime) {
    Fixture f;
    std::vector<std::string> calls;
    // Four calls fall due together and run in the order they were registered, not by name. C
    // cancels D after both are due, and D must still be dropped.
    f.runner.Invoke("B", 0.05f, [&] { calls.push_back("B"); });
    f.runner.Invoke("A", 0.05f, [&] { calls.push_back("A"); });
    f.runner.Invoke("C", 0.05f, [&] {
        calls.push_back("C");
        f.runner.CancelInvoke("D");
    });
    f.runner.Invoke("D", 0.05f, [&] { calls.push_back("D"); });
    EXPECT_TRUE(f.runner.IsInvoking("A"));
    f.object.SetActive(false);  // delayed calls still run while inactive
    // The 0.05 s delay equals three frames, and the fourth leaves room for rounding.
    for (int i = 0; i < 4; ++i) f.engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "C"}));

    f.runner.Invoke("Late", 0.01f, [&] { calls.push_back("Late"); });
    Engine::Destroy(f.object);
    // Runs well past the 0.01 s delay, so an unchanged count shows that the call was discarded
    // with its object.
    f.engine.Frame(0.1f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(MainThread, WorkPostedFromAnotherThreadRunsInTheFrame) {
    Engine engine;
    std::vector<int> seen;
    std::thread worker([&] {
        // The index is captured by value because the loop variable has moved on by the time the
        // call runs.
        for (int i = 0; i < 100; ++i) engine.MainThread().Post([&seen, i] { seen.push_back(i); });
    });
    // Joining first makes sure that the 100 posts are queued, so the empty list shows that posting
    // alone runs nothing.
    worker.join();
    EXPECT_TRUE(seen.empty());
    engine.Frame(0.01f);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(RandomNumbers, SameSeedSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 50; ++i) {
        const int x = a.Range(2, 10);
        EXPECT_EQ(x, b.Range(2, 10));
        EXPECT_GE(x, 2);
        EXPECT_LT(x, 10);
    }
    // The upper bound is exclusive, so this range is empty and yields its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(DelayedCalls, DueOnTheFrameWhoseTimeReachesThemDespiteFloatSums) {
    Engine engine;
    auto& object = engine.CreateGameObject("Cannon");
    auto& runner = object.AddComponent<Runner>();
    engine.Frame(0.02f);  // t = 0.02
    int firedAtFrame = 0;
    // Registered at t = 0.02, so due at 0.62, which is frame 31 of 0.02 s. Accumulated float error
    // must not push it to frame 32.
    runner.Invoke("EndCoolTime", 0.6f, [&] { firedAtFrame = static_cast<int>(engine.Time().frameCount); });
    // Zero means not fired yet, which works because frames have already been counted by now.
    for (int i = 0; i < 40 && !firedAtFrame; ++i) engine.Frame(0.02f);
    EXPECT_EQ(firedAtFrame, 31);  // t = 0.62
}
