// The frame order, written as one table of the calls a frame makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;
std::string g_nextTag = "R";  // read at construction, so Awake already knows it

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string tag = g_nextTag;
    bool spawnInStart = false;
    bool spawnInUpdate = false;

protected:
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override {
        g_log.push_back(tag + ".Start");
        if (spawnInStart) Spawn("S");
        StartSequence(Waits());
        Invoke("Call", 0.0f, [this] { g_log.push_back(tag + ".Invoke"); });
    }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate@" + Time2()); }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (spawnInUpdate) {
            spawnInUpdate = false;
            Spawn("U");
        }
    }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }

private:
    std::string Time2() const {
        return std::to_string(static_cast<int>(GetEngine().Time().time * 100 + 0.5f));
    }
    void Spawn(const std::string& name) {
        auto& o = GetEngine().CreateGameObject(name);
        g_nextTag = name;
        o.AddComponent<Recorder>();
        g_nextTag = "R";
    }
    Sequence Waits() {
        co_await NextFrame{};
        g_log.push_back(tag + ".NextFrame");
        co_await NextPhysicsStep{};
        g_log.push_back(tag + ".NextPhysicsStep");
    }
};

class ContactHook : public EngineSystem {
public:
    void PhysicsStep(float dt) override {
        g_log.push_back("physics(" + std::to_string(static_cast<int>(dt * 100)) + ")");
    }
    void Input() override { g_log.push_back("input"); }
    void Render() override { g_log.push_back("render"); }
};

}  // namespace

TEST(FrameOrder, OneTableOfCalls) {
    g_log.clear();
    Engine engine;
    ContactHook hook;
    engine.AddSystem(hook);
    auto& a = engine.CreateGameObject("A");
    auto& rec = a.AddComponent<Recorder>();
    rec.spawnInStart = true;

    // Creation calls run at once: Awake then OnEnable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    g_log.clear();

    // Frame 1: 0.03 s -> one physics step at t = 0.02. S is created during the
    // first-frame pass and starts in the same pass.
    engine.Frame(0.03f);
    const std::vector<std::string> frame1 = {
        "R.Start",         "S.Awake",      "S.OnEnable", "S.Start",  "R.FixedUpdate@2",
        "S.FixedUpdate@2", "physics(2)",   "input",      "R.Update", "S.Update",
        "R.LateUpdate",    "S.LateUpdate", "render"};
    EXPECT_EQ(g_log, frame1);
    g_log.clear();

    // Frame 2: t = 0.04 -> step 2; NextFrame waits resume after updates, then
    // delayed calls; NextPhysicsStep waits registered now resume next frame.
    rec.spawnInUpdate = true;
    engine.Frame(0.01f);
    const std::vector<std::string> frame2 = {"R.FixedUpdate@4", "S.FixedUpdate@4", "physics(2)", "input",
                                             "R.Update",        "U.Awake",         "U.OnEnable", "S.Update",
                                             "R.NextFrame",     "S.NextFrame",     "R.Invoke",   "S.Invoke",
                                             "R.LateUpdate",    "S.LateUpdate",    "render"};
    EXPECT_EQ(g_log, frame2);
    g_log.clear();

    // Frame 3: U (created during frame 2's updates) starts in this pass.
    engine.Frame(0.02f);
    const std::vector<std::string> frame3 = {
        "U.Start",           "R.FixedUpdate@6",   "S.FixedUpdate@6", "U.FixedUpdate@6", "physics(2)",
        "R.NextPhysicsStep", "S.NextPhysicsStep", "input",           "R.Update",        "S.Update",
        "U.Update",          "R.LateUpdate",      "S.LateUpdate",    "U.LateUpdate",    "render"};
    EXPECT_EQ(g_log, frame3);
    g_log.clear();

    // Destruction: deactivation hook, then destruction hook; no more calls.
    Engine::Destroy(a);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R.OnDisable", "R.OnDestroy"}));
    EXPECT_FALSE(a.IsAlive());  // still in memory until the end of the frame
    g_log.clear();
    engine.Frame(0.001f);
    for (const auto& line : g_log) EXPECT_EQ(line.rfind("R.", 0), std::string::npos) << line;
    engine.RemoveSystem(hook);
}

TEST(FrameOrder, DeltaIsCappedAndScaled) {
    Engine engine;
    engine.Frame(5.0f);  // a stall
    EXPECT_NEAR(engine.Time().time, 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(engine.Time().stepCount, 16u);  // 0.32 / 0.02
    engine.SetTimeScale(0.5f);
    engine.Frame(0.2f);
    EXPECT_NEAR(engine.Time().deltaTime, 0.1f, 1e-6);
    EXPECT_NEAR(engine.Time().time, 1.0f / 3.0f + 0.1f, 1e-5);
    engine.SetTimeScale(0.0f);
    const auto steps = engine.Time().stepCount;
    engine.Frame(0.2f);
    EXPECT_EQ(engine.Time().stepCount, steps);
}

TEST(FrameOrder, SixtyFramesPerSecondRunFiftyStepsPerSecond) {
    Engine engine;
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.Time().stepCount, 50u);
    EXPECT_NEAR(engine.Time().time, 1.0f, 1e-5);
}

namespace {

/// Records, for its first fixed steps, the frames and game milliseconds since it was loaded.
class StepWatcher : public Component {
    ENGINE_COMPONENT(StepWatcher)
public:
    std::uint64_t LoadFrame = 0;
    float LoadTime = 0.0f;
    std::vector<std::uint64_t> FramesAfterLoad;
    std::vector<int> MillisecondsAfterLoad;

protected:
    void FixedUpdate() override {
        if (FramesAfterLoad.size() >= 8) return;
        FramesAfterLoad.push_back(GetEngine().Time().frameCount - LoadFrame);
        MillisecondsAfterLoad.push_back(
            static_cast<int>(std::lround((GetEngine().Time().time - LoadTime) * 1000)));
    }
};

/// Loads a StepWatcher and restarts the fixed steps, from its Start (the
/// first-frame pass, before the frame's steps) or from an Update (after them).
class LevelLoader : public Component {
    ENGINE_COMPONENT(LevelLoader)
public:
    bool InStart = false;
    int UpdatesBeforeLoad = 0;
    StepWatcher* Loaded = nullptr;

protected:
    void Start() override {
        if (InStart) Load();
    }
    void Update() override {
        if (!InStart && !Loaded && UpdatesBeforeLoad-- == 0) Load();
    }

private:
    void Load() {
        Loaded = &GetEngine().CreateGameObject("Level").AddComponent<StepWatcher>();
        Loaded->LoadFrame = GetEngine().Time().frameCount;
        Loaded->LoadTime = GetEngine().Time().time;
        GetEngine().RestartFixedSteps();
    }
};

}  // namespace

TEST(FrameOrder, RestartedStepsFallAtTheSameFramesAfterALoadWhateverItsFrameOrPass) {
    std::vector<std::uint64_t> expectedFrames;
    std::vector<int> expectedTimes;
    for (int frame = 0; frame < 12; ++frame) {
        for (bool inStart : {true, false}) {
            SCOPED_TRACE(std::string(inStart ? "loaded in a Start" : "loaded in an Update") + " after " +
                         std::to_string(frame) + " frames");
            Engine engine;
            for (int i = 0; i < frame; ++i) engine.Frame(1.0f / 60.0f);
            LevelLoader& loader = engine.CreateGameObject("Loader").AddComponent<LevelLoader>();
            loader.InStart = inStart;
            loader.UpdatesBeforeLoad = frame % 3;
            for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);
            ASSERT_TRUE(loader.Loaded);
            ASSERT_EQ(loader.Loaded->FramesAfterLoad.size(), 8u);
            if (expectedFrames.empty()) {
                expectedFrames = loader.Loaded->FramesAfterLoad;
                expectedTimes = loader.Loaded->MillisecondsAfterLoad;
                // The first step 0.02 s after the load, in the second frame after it.
                EXPECT_EQ(expectedTimes.front(), 20);
                EXPECT_EQ(expectedFrames.front(), 2u);
            }
            EXPECT_EQ(loader.Loaded->FramesAfterLoad, expectedFrames);
            EXPECT_EQ(loader.Loaded->MillisecondsAfterLoad, expectedTimes);
        }
    }
}
