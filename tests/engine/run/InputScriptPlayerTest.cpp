/*
 * Plays JSON input scripts against a real engine at a fixed 60 frames per second and checks what
 * comes out and on which frame. The player takes its steps from parsed text, reads game events
 * from a shared RunEvents list, and acts only through hooks, which here record pointer samples and
 * pauses. Each turn runs the engine's frame first and then ticks the player with the engine's game
 * time, so the first output belongs to frame 1. The RunSession tests use the same order, with
 * AfterFrame in place of the tick, and read the result from the report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/run/InputScriptPlayer.h"
#include "engine/run/RunSession.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

InputScript Script(const char* text) {
    // A parse error is recorded as a failure and an empty script is returned, so the caller never
    // dereferences an empty optional. ASSERT_TRUE cannot be used here, because it needs a function
    // that returns void.
    ScriptError error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error.ToString();
    return script ? *script : InputScript{};
}

// What the player sent, with the frame after which it was sent.
struct Sent {
    std::uint64_t frame;
    PointerSample sample;
};

// Drives a real engine at 60 fps and records the player's output.
struct PlayerRig {
    Engine engine;
    RunEvents events;
    std::vector<Sent> sent;
    std::vector<bool> pauses;
    // Where "world" points land on screen: a fixed scale, to tell spaces apart.
    glm::vec2 worldScale{100.0f, 10.0f};

    InputScriptPlayer::Hooks Hooks() {
        // The lambdas keep a pointer to this rig, so the rig must outlive the player and must not
        // be moved. The set is returned by value, so a test can replace one hook without touching
        // the rig.
        InputScriptPlayer::Hooks hooks;
        hooks.Send = [this](const PointerSample& s) { sent.push_back({engine.Time().frameCount, s}); };
        // The z coordinate is dropped and x and y get different factors: (-1, 2) becomes (-100,
        // 20). Mixed-up axes or a swipe left in world units would therefore show.
        hooks.WorldToScreen = [this](const glm::vec3& p) {
            return std::optional<glm::vec2>(glm::vec2(p) * worldScale);
        };
        hooks.ElementCentre = [](const std::string& name) -> std::optional<glm::vec2> {
            // This is the only element that counts as shown. For any other name the hook returns
            // nullopt, which the player takes as not on screen.
            if (name == "NextButton") return glm::vec2(270.0f, 300.0f);
            return std::nullopt;
        };
        hooks.ScreenSize = [] { return glm::vec2(540.0f, 960.0f); };
        hooks.SetPaused = [this](bool p) { pauses.push_back(p); };
        return hooks;
    }

    // Runs frames until the player finishes (at most `limit`); returns the frames run.
    std::uint64_t Play(InputScriptPlayer& player, int limit = 2000) {
        // The limit keeps a script that never ends from hanging the test run. With a player that
        // has already finished, no frame is run.
        for (int i = 0; i < limit && !player.Finished(); ++i) {
            engine.Frame(FRAME);
            // The engine's game time is passed, not a sum of frame steps, so the time scale
            // affects the script's waits.
            player.Tick(engine.Time().time);
        }
        // This is the engine's own count since it was created, so frames that a test ran before
        // the call are included.
        return engine.Time().frameCount;
    }
};

TEST(InputScriptPlayer, SwipeIsDownOneMovePerFrameThenUp) {
    PlayerRig rig;
    InputScriptPlayer player(
        Script(
            R"({"steps": [{"swipe": {"from": [-1, 2], "to": [1, 4], "space": "world", "duration": 0.2}}]})"),
        rig.events, rig.Hooks());
    const std::uint64_t frames = rig.Play(player);

    // Down after frame 1; 12 moves (0.2 s at 60 fps), the last exactly at `to`;
    // up one frame later; finished once the up has been delivered.
    ASSERT_EQ(rig.sent.size(), 14u);
    EXPECT_EQ(rig.sent.front().sample.Phase, PointerPhase::Down);
    EXPECT_EQ(rig.sent.front().sample.Position, glm::vec2(-100.0f, 20.0f));
    EXPECT_EQ(rig.sent.front().frame, 1u);
    for (std::size_t i = 1; i <= 12; ++i) {
        const PointerSample& move = rig.sent[i].sample;
        EXPECT_EQ(move.Phase, PointerPhase::Move);
        EXPECT_EQ(rig.sent[i].frame, 1u + i) << "one move per frame";
        // For i = 3 the fraction is 0.25, which puts the pointer at x = -50 and y = 25.
        const float fraction = static_cast<float>(i) / 12.0f;
        // A tolerance is needed because the points between come from summed float frame times. The
        // last move is compared exactly further down, since it must not stop short of the end.
        EXPECT_NEAR(move.Position.x, -100.0f + 200.0f * fraction, 0.05f);
        EXPECT_NEAR(move.Position.y, 20.0f + 20.0f * fraction, 0.05f);
    }
    EXPECT_EQ(rig.sent[12].sample.Position, glm::vec2(100.0f, 40.0f)) << "the last move reaches `to`";
    EXPECT_EQ(rig.sent[13].sample.Phase, PointerPhase::Up);
    EXPECT_EQ(rig.sent[13].sample.Position, glm::vec2(100.0f, 40.0f));
    EXPECT_EQ(rig.sent[13].frame, 14u);
    for (const Sent& s : rig.sent)
        EXPECT_TRUE(s.sample.IsTouch) << "a swipe is a touch: enter with down, exit with up";
    EXPECT_EQ(frames, 15u);
    EXPECT_TRUE(player.Error().empty());
    // Steps count from 1, and the number stays on the last step once the script has ended.
    EXPECT_EQ(player.StepReached(), 1);
}

TEST(InputScriptPlayer, ScreenPointsAreReferencePixelsScaledToTheScreen) {
    PlayerRig rig;
    InputScriptPlayer player(
        Script(
            R"({"steps": [{"swipe": {"from": [0, 1920], "to": [1080, 0], "space": "screen", "duration": 0}}]})"),
        rig.events, rig.Hooks());
    rig.Play(player);
    ASSERT_EQ(rig.sent.size(), 3u) << "duration 0: down, one move to the end, up";
    // The reference size is 1080 by 1920 and the rig's screen is 540 by 960, so both axes are
    // halved: (0, 1920) becomes (0, 960). The y axis is not flipped.
    EXPECT_EQ(rig.sent[0].sample.Position, glm::vec2(0.0f, 960.0f));
    EXPECT_EQ(rig.sent[1].sample.Position, glm::vec2(540.0f, 0.0f));
    EXPECT_EQ(rig.sent[2].sample.Position, glm::vec2(540.0f, 0.0f));
}

TEST(InputScriptPlayer, WaitsAreGameSeconds) {
    PlayerRig rig;
    // At half speed each frame of 1/60 s adds only 1/120 s of game time, so 0.5 game seconds take
    // 60 frames.
    rig.engine.SetTimeScale(0.5f);
    InputScriptPlayer player(Script(R"({"steps": [{"wait": 0.5}]})"), rig.events, rig.Hooks());
    EXPECT_EQ(rig.Play(player), 60u) << "0.5 game seconds from the start at half speed: one real second";
}

TEST(InputScriptPlayer, WaitForSeesOnlyEventsAfterThePreviousStep) {
    PlayerRig rig;
    InputScriptPlayer player(Script(R"({"steps": [
        {"waitFor": "level-loaded", "timeout": 5},
        {"wait": 1},
        {"waitFor": "goal", "timeout": 2}]})"),
                             rig.events, rig.Hooks());
    // Posted before the first tick: the first step counts everything since the start.
    rig.events.Add(RunEvents::LEVEL_LOADED, 0.0f, 1, "Stage_001");
    rig.engine.Frame(FRAME);
    player.Tick(rig.engine.Time().time);
    // One tick is enough for two things: the first step finds its event, and the wait begins in
    // the same tick, at 1/60 s. That is why the wait ends at 1 + 1/60 s.
    EXPECT_EQ(player.StepReached(), 2);
    // A goal during the wait happened before step 3 began: it does not count.
    for (int i = 0; i < 30; ++i) {
        // These 30 frames bring the clock to about 0.52 s, which is still well inside the
        // one-second wait.
        rig.engine.Frame(FRAME);
        player.Tick(rig.engine.Time().time);
    }
    rig.events.Add(RunEvents::GOAL, rig.engine.Time().time, 1, "Stage_001");
    rig.Play(player);
    EXPECT_EQ(player.StepReached(), 3);
    EXPECT_TRUE(player.TimedOut());
    // Step 3 began at 1 + 1/60 s and gave up 2 game seconds later.
    EXPECT_NEAR(rig.engine.Time().time, 3.0f + FRAME, 1e-3f);
}

TEST(InputScriptPlayer, OptionalTapTapsAShownElementAndIsAsIfAbsentOtherwise) {
    PlayerRig rig;
    // The rig never shows ConsentOkButton, so the first step can end only through the event. The
    // same event must then satisfy the wait. If the skipped tap used it up, the wait would time
    // out after 1 s.
    InputScriptPlayer player(Script(R"({"steps": [
        {"tap": "ConsentOkButton", "ifShown": true},
        {"waitFor": "level-loaded", "timeout": 1},
        {"tap": "NextButton", "ifShown": true}]})"),
                             rig.events, rig.Hooks());
    // Posted in the first frame, before the skipped tap ends: the wait after it still sees it.
    rig.events.Add(RunEvents::LEVEL_LOADED, 0.0f, 1, "Stage_001");
    rig.Play(player);
    EXPECT_FALSE(player.TimedOut());
    EXPECT_TRUE(player.Error().empty()) << player.Error();
    // One tap gives two samples, a press and a release.
    ASSERT_EQ(rig.sent.size(), 2u) << "only the shown element is tapped";
    EXPECT_EQ(rig.sent[0].sample.Position, glm::vec2(270.0f, 300.0f));

    // Without ifShown, the same missing element is an error that stops the script.
    InputScriptPlayer plain(Script(R"({"steps": [{"tap": "ConsentOkButton"}]})"), rig.events, rig.Hooks());
    rig.Play(plain);
    EXPECT_NE(plain.Error().find("no UI element named 'ConsentOkButton'"), std::string::npos)
        << plain.Error();
}

TEST(InputScriptPlayer, OptionalTapWaitsForItsElementUntilTheGamePostsAnEvent) {
    // As from the loading scene: nothing is shown for a while, then the button comes up.
    PlayerRig rig;
    bool shown = false;
    InputScriptPlayer::Hooks hooks = rig.Hooks();
    // The rig's hook is copied before it is replaced. If the new lambda called
    // hooks.ElementCentre, it would end up calling itself.
    const auto centre = hooks.ElementCentre;
    // The capture is by reference, so changing shown between frames changes what the player sees
    // at its next tick.
    hooks.ElementCentre = [&](const std::string& name) -> std::optional<glm::vec2> {
        return shown ? centre(name) : std::nullopt;
    };
    InputScriptPlayer late(Script(R"({"steps": [{"tap": "NextButton", "ifShown": true}]})"), rig.events,
                           hooks);
    // 180 frames are three seconds. The event list stays empty all this time, so nothing tells the
    // player to give up on the button.
    for (int i = 0; i < 180; ++i) {
        rig.engine.Frame(FRAME);
        late.Tick(rig.engine.Time().time);
    }
    EXPECT_TRUE(rig.sent.empty()) << "nothing to tap for three seconds";
    shown = true;
    rig.Play(late);
    EXPECT_EQ(rig.sent.size(), 2u) << "tapped once it came up";

    // Consent given before: the level loads without the screen, and the wait after the tap sees it.
    shown = false;
    rig.sent.clear();
    // The event list is still empty here, so this second player also starts out waiting for the
    // button, although the engine's clock is already past three seconds.
    InputScriptPlayer given(Script(R"({"steps": [{"tap": "NextButton", "ifShown": true},
                                                 {"waitFor": "level-loaded", "timeout": 1}]})"),
                            rig.events, hooks);
    for (int i = 0; i < 30; ++i) {
        rig.engine.Frame(FRAME);
        given.Tick(rig.engine.Time().time);
    }
    EXPECT_FALSE(given.Finished());
    // This single event ends the optional tap and satisfies the wait after it, and no pointer
    // sample is sent.
    rig.events.Add(RunEvents::LEVEL_LOADED, rig.engine.Time().time, 1, "Stage_001");
    rig.Play(given);
    EXPECT_TRUE(given.Finished());
    EXPECT_FALSE(given.TimedOut());
    EXPECT_TRUE(rig.sent.empty());
}

TEST(InputScriptPlayer, WaitForEndsOnTheEventAndTheScriptGoesOn) {
    PlayerRig rig;
    InputScriptPlayer player(
        Script(R"({"steps": [{"wait": 0.1}, {"waitFor": "goal", "timeout": 5}, {"pause": true}]})"),
        rig.events, rig.Hooks());
    // The wait of 0.1 s is over after about 6 frames, so by the end of these 20 the player is in
    // the second step. The goal posted next therefore falls after that step began and counts.
    for (int i = 0; i < 20; ++i) {
        rig.engine.Frame(FRAME);
        player.Tick(rig.engine.Time().time);
    }
    EXPECT_FALSE(player.Finished());
    rig.events.Add(RunEvents::GOAL, rig.engine.Time().time, 1, "");
    // One tick has to both end the wait and carry out the pause, because the script is expected to
    // be finished right after it.
    rig.engine.Frame(FRAME);
    player.Tick(rig.engine.Time().time);
    EXPECT_TRUE(player.Finished());
    EXPECT_FALSE(player.TimedOut());
    EXPECT_EQ(rig.pauses, std::vector<bool>{true});
}

TEST(InputScriptPlayer, TapPressesAndReleasesTheElementCentreOnConsecutiveFrames) {
    PlayerRig rig;
    InputScriptPlayer player(Script(R"({"steps": [{"tap": "NextButton"}, {"tap": "NextButton"}]})"),
                             rig.events, rig.Hooks());
    rig.Play(player);
    ASSERT_EQ(rig.sent.size(), 4u);
    const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Up, PointerPhase::Down,
                                   PointerPhase::Up};
    // The four samples fall on frames 1 to 4 without a gap, so press and release never share a
    // frame.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.sent[i].sample.Phase, phases[i]);
        EXPECT_EQ(rig.sent[i].sample.Position, glm::vec2(270.0f, 300.0f));
        EXPECT_EQ(rig.sent[i].frame, i + 1) << "the second press starts a frame after the first release";
    }
}

TEST(InputScriptPlayer, AStepThatCannotBePlayedStopsTheScriptWithItsNumber) {
    PlayerRig rig;
    InputScriptPlayer player(
        Script(R"({"steps": [{"pause": true}, {"pause": false}, {"tap": "Missing"}, {"wait": 1}]})"),
        rig.events, rig.Hooks());
    // Both pauses and the failing tap happen in the first tick. The wait after them never begins,
    // or the count would be about 60.
    EXPECT_EQ(rig.Play(player), 1u);
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.Error(), "step 3: tap: no UI element named 'Missing' is shown");
    EXPECT_EQ(player.StepReached(), 3);
    EXPECT_EQ(rig.pauses, (std::vector<bool>{true, false})) << "pause and resume in order, in one tick";
}

TEST(InputScriptPlayer, AWorldSwipeWithoutACameraStopsTheScript) {
    PlayerRig noCamera;
    auto hooks = noCamera.Hooks();
    // An empty optional is how this hook says that a point cannot be projected.
    hooks.WorldToScreen = [](const glm::vec3&) { return std::optional<glm::vec2>(); };
    // No space is given, so the points are world points by default and have to go through
    // WorldToScreen.
    InputScriptPlayer swipe(Script(R"({"steps": [{"swipe": {"from": [0, 0], "to": [1, 1]}}]})"),
                            noCamera.events, hooks);
    noCamera.Play(swipe);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(swipe.Error().rfind("step 1: swipe: no main camera", 0), 0u) << swipe.Error();
}

TEST(RunSession, EndsAtTheScriptsEndOrAfterItsSecondsWhicheverIsFirst) {
    struct Case {
        const char* script;  // null: no script
        std::optional<float> seconds;
        std::uint64_t frames;
    };
    // In the first row the script ends at 1 s, before the limit of 2 s, which gives 60 frames. In
    // the second the limit comes first, at 120. An empty script without a limit still takes one
    // frame, because the end is noticed only after a frame.
    const Case cases[] = {
        {R"({"steps": [{"wait": 1}]})", 2.0f, 60},
        {R"({"steps": [{"wait": 3}]})", 2.0f, 120},
        {nullptr, 0.5f, 30},
        {R"({"steps": []})", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        Engine engine;
        RunDef def;
        if (c.script) def.Script = Script(c.script);
        def.Seconds = c.seconds;
        RunSession run(engine, def, {});
        // The bound lies far above the longest row, 120 frames, and only stops a session that
        // never finishes.
        for (int i = 0; i < 1000 && !run.Finished(); ++i) {
            engine.Frame(FRAME);
            run.AfterFrame();
        }
        EXPECT_EQ(run.Report().Frames, c.frames) << (c.script ? c.script : "no script");
    }
}

TEST(RunSession, ReportsTimeoutAndTheStepReached) {
    Engine engine;
    // No seconds are given, so the timeout of the second step is the only thing that ends the loop
    // below.
    RunSession run(engine,
                   {Script(R"({"steps": [{"wait": 0.5}, {"waitFor": "goal", "timeout": 1}]})"), std::nullopt},
                   {});
    RunEvents::Post(RunEvents::LEVEL_LOADED, 4, "Stage_009");  // the session registered the sink
    while (!run.Finished()) {
        engine.Frame(FRAME);
        run.AfterFrame();
    }
    const RunReport report = run.Report();
    EXPECT_EQ(report.Outcome, "timeout");
    EXPECT_EQ(report.Step, 2);
    EXPECT_EQ(report.Level, 4);
    EXPECT_EQ(report.Stage, "Stage_009");
    // The wait takes 30 frames and the timeout another 60.
    EXPECT_EQ(report.Frames, 90u);
}

}  // namespace
}  // namespace engine
