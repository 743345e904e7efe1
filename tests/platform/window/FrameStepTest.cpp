/*
 * Runs FrameStep against a real engine and window and checks what each Run call does to them.
 * Events pushed into SDL's queue are picked up by the next Run, which returns an outcome: Ran,
 * Idle or Closed. Engine time serves as the measure of whether a frame was played, since each one
 * adds the fixed delta. The queue is global to SDL, so a test must push its events before the Run
 * that should see them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/window/FrameStep.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// A real SDL window on the dummy video driver, the engine with its UI and
// render systems, and the step under test, fed by events pushed into SDL's queue.
class FrameStepTest : public testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set before Window::Create, because SDL reads them when it starts
        // video and creates a renderer.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver with SDL's own renderer loads no EGL or GL library, whose
        // allocations the leak check would see after the library is unloaded.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::string error;
        window = Window::Create({"test", {90, 160}, true, false}, error);
        // Skipping in SetUp also skips the test body, so the tests can dereference window without
        // checking it.
        if (!window) GTEST_SKIP() << "no dummy SDL video: " << error;
    }
    // The step is built on the fixture's own objects, which are declared outside the test body and
    // so outlive it.
    std::unique_ptr<FrameStep> Make(FrameStep::Options options) {
        return std::make_unique<FrameStep>(*window, engine, ui, render, options);
    }
    static void PushWindowEvent(Uint8 which) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        SDL_PushEvent(&event);
    }

    // Order matters here: the log capture exists before the engine can log, and the engine exists
    // before the render and UI systems built on it. Destruction runs in reverse.
    engine::LogCapture log;
    engine::Engine engine;
    engine::RenderSystem render{engine};
    engine::UiSystem ui{engine};
    std::unique_ptr<Window> window;
};

TEST_F(FrameStepTest, AFixedStepAdvancesTheGameByItsDeltaAndRunsTheHooksInOrder) {
    // A quarter second is exact in binary, and two steps of it give the 0.5 expected below.
    auto step = Make({0.25f, false});
    std::string order;
    const FrameStep::Hooks hooks{[&] { order += "a"; }, [&] { order += "p"; }};
    EXPECT_EQ(step->Run(hooks).Kind, FrameStep::Outcome::Ran);
    EXPECT_EQ(step->Run(hooks).Kind, FrameStep::Outcome::Ran);
    EXPECT_FLOAT_EQ(engine.Time().time, 0.5f);
    EXPECT_EQ(order, "apap");
}

TEST_F(FrameStepTest, LosingFocusPausesOnceAndRegainingItResumes) {
    auto step = Make({0.1f, false});
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    step->Run({});
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_TRUE(step->Paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    step->Run({});
    EXPECT_FALSE(engine.IsPaused());
    // Counted after both changes, so a repeated pause or resume message would show.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "app paused"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "app resumed"), 1);
}

TEST_F(FrameStepTest, HiddenRunsNoFrameWithoutBlockingWhenAskedNotToWait) {
    auto step = Make({0.1f, false});
    // One visible frame first puts the time at 0.1, which the two hidden runs below must leave
    // unchanged.
    step->Run({});
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    bool ran = false;
    EXPECT_EQ(step->Run({[&] { ran = true; }, {}}).Kind, FrameStep::Outcome::Idle);
    EXPECT_EQ(step->Run({[&] { ran = true; }, {}}).Kind, FrameStep::Outcome::Idle);
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(engine.Time().time, 0.1f);
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(step->Run({}).Kind, FrameStep::Outcome::Ran);
}

TEST_F(FrameStepTest, AQuitEventClosesWithoutAFrame) {
    auto step = Make({0.1f, false});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The time staying at 0 shows that the quit was handled before the engine advanced.
    EXPECT_EQ(step->Run({}).Kind, FrameStep::Outcome::Closed);
    EXPECT_FLOAT_EQ(engine.Time().time, 0.0f);
}

}  // namespace
}  // namespace platform
