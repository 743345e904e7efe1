// Timelines of solution scripts and their jittered copies: start frames as
// the script player keeps time, swipes moved in time or across themselves
// with the others left where they were, and jitter within a finger's reach.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/stages/SwipeJitter.h"
#include "tools/stages/SwipePlan.h"

namespace tools {
namespace {

// The timeout of 10 is filler for these tests: the scripts are turned into plans and back, never
// played against a level.
engine::InputStep WaitFor(const char* event) {
    engine::InputStep step;
    step.Kind = engine::StepKind::WaitFor;
    step.Event = event;
    step.Timeout = 10.0f;
    return step;
}

engine::InputStep Wait(float seconds) {
    engine::InputStep step;
    step.Kind = engine::StepKind::Wait;
    step.Seconds = seconds;
    return step;
}

// `from` and `to` are world units unless `space` says Screen, and `duration` is in seconds. The
// tests depend on that difference, because a shift in pixels has to be scaled for a world swipe
// but not for a screen one.
engine::InputStep Swipe(glm::vec2 from, glm::vec2 to, float duration = 0.25f,
                        engine::PointSpace space = engine::PointSpace::World) {
    engine::InputStep step;
    step.Kind = engine::StepKind::Swipe;
    step.From = from;
    step.To = to;
    step.Space = space;
    step.Duration = duration;
    return step;
}

// level-loaded, wait 1.5, swipe A (0.25 s), swipe B right after it (screen space), wait 0.9, swipe C, goal.
engine::InputScript Solution() {
    // The order matters to the tests below: they index the planned swipes as A = 0, B = 1 and C =
    // 2, and one inserts a step at index 3, between A and B. A and B have no wait between them, so
    // the plan itself has to keep their press and release apart.
    engine::InputScript script;
    script.Steps = {WaitFor("level-loaded"),
                    Wait(1.5f),
                    Swipe({0.9f, 4.4f}, {0.9f, 2.4f}),
                    Swipe({500.0f, 900.0f}, {500.0f, 700.0f}, 0.08f, engine::PointSpace::Screen),
                    Wait(0.9f),
                    Swipe({-1.0f, 1.0f}, {1.0f, 1.0f}, 0.2f),
                    WaitFor("goal")};
    return script;
}

// Lists the frames in the order the plan holds its swipes, so a comparison checks the order of
// play as well as the timing.
std::vector<int> Starts(const SwipePlan& plan) {
    std::vector<int> starts;
    for (const PlannedSwipe& swipe : plan.Swipes) starts.push_back(swipe.StartFrame);
    return starts;
}

// Plans at 60 frames a second, which all frame numbers in these tests assume. A refused script
// records a failure and yields an empty plan, and the calling test runs on, so only pass scripts
// that can be timed.
SwipePlan PlanOf(const engine::InputScript& script) {
    std::string error;
    auto plan = SwipePlan::From(script, 60, error);
    EXPECT_TRUE(plan) << error;
    return plan ? *plan : SwipePlan{};
}

TEST(SwipePlan, StartFramesFollowTheScriptPlayersClock) {
    const SwipePlan plan = PlanOf(Solution());
    // A: 90 frames in; it holds the finger 15 + 1 frames. B: the frame after A's up
    // (a press never shares a frame with a release). C: B holds 5 + 1, then 54 frames of waiting.
    EXPECT_EQ(Starts(plan), (std::vector<int>{90, 107, 107 + 6 + 54}));
    // Only the load wait stays in the prefix. The 1.5 s wait is no longer a step of its own; it
    // survives as A's start frame, 1.5 * 60 = 90.
    EXPECT_EQ(plan.Prefix.size(), 1u);
    ASSERT_EQ(plan.Suffix.size(), 1u);
    EXPECT_EQ(plan.Suffix[0].Event, "goal");
    EXPECT_EQ(Starts(PlanOf(plan.ToScript())), Starts(plan))
        << "the script of a plan has the plan's timeline";
}

TEST(SwipePlan, AMovedSwipeLeavesTheOthersAtTheirFramesAndOverlapsPlayInTurn) {
    const SwipePlan plan = PlanOf(Solution());
    SwipePlan later = plan;
    later.Swipes[0].StartFrame += 30;  // now after B: B keeps its frame, C too
    const SwipePlan played = PlanOf(later.ToScript());
    // B now comes first at 107. A starts at 120 and holds 16 frames, up to 136, so it is clear of
    // C at 167 and nothing has to be pushed back.
    EXPECT_EQ(Starts(played), (std::vector<int>{107, 120, 167}));
    EXPECT_EQ(played.Swipes[1].Step.From, plan.Swipes[0].Step.From) << "A is now played second";

    SwipePlan crowded = plan;
    crowded.Swipes[2].StartFrame = 108;  // C onto B: C waits until the finger is free
    // B takes frames 107 to 112, and one more passes between its release and the next press: 107 +
    // 6 + 1 = 114.
    EXPECT_EQ(Starts(PlanOf(crowded.ToScript())), (std::vector<int>{90, 107, 114}));
}

TEST(SwipePlan, ScriptsThatCannotBeTimedAreRefusedWithTheReason) {
    std::string error;
    // Start frames count from the level load, so a script that never waits for it has no frame
    // zero.
    engine::InputScript noLoad;
    noLoad.Steps = {Wait(1.0f), Swipe({0, 0}, {1, 1})};
    EXPECT_FALSE(SwipePlan::From(noLoad, 60, error));
    EXPECT_NE(error.find("never waits for level-loaded"), std::string::npos) << error;

    engine::InputScript tapBetween = Solution();
    engine::InputStep tap;
    tap.Kind = engine::StepKind::Tap;
    tap.Target = "ResetButton";
    // Index 3 puts the tap right after swipe A; the error counts steps from one, hence "step 4".
    tapBetween.Steps.insert(tapBetween.Steps.begin() + 3, tap);
    EXPECT_FALSE(SwipePlan::From(tapBetween, 60, error));
    EXPECT_NE(error.find("step 4: only waits and swipes"), std::string::npos) << error;
}

TEST(SwipePlan, ShiftsAcrossASwipeInReferencePixelsOrTheirWorldEquivalent) {
    const float pixelsPerUnit = 100.0f;
    struct Case {
        engine::InputStep swipe;
        float pixels;
        glm::vec2 expectedMove;
    };
    // A positive shift goes to the left of the direction of travel. At 100 px per unit, 50 px
    // moves a world swipe by 0.5 units, while the screen swipe moves by its 40 px unscaled.
    const Case cases[] = {
        {Swipe({0, 4}, {0, 2}), 50.0f, {0.5f, 0.0f}},     // downwards: left of travel is +x
        {Swipe({-1, 1}, {1, 1}), 50.0f, {0.0f, 0.5f}},    // rightwards: +y
        {Swipe({-1, 1}, {1, 1}), -20.0f, {0.0f, -0.2f}},  // the other way
        {Swipe({500, 900}, {500, 700}, 0.1f, engine::PointSpace::Screen), 40.0f, {40.0f, 0.0f}},
        {Swipe({1, 1}, {1, 1}), 40.0f, {0.0f, 0.0f}},  // no direction: left alone
    };
    for (const Case& c : cases) {
        const engine::InputStep moved = ShiftedAcross(c.swipe, c.pixels, pixelsPerUnit);
        EXPECT_NEAR(moved.From.x - c.swipe.From.x, c.expectedMove.x, 1e-4f);
        EXPECT_NEAR(moved.From.y - c.swipe.From.y, c.expectedMove.y, 1e-4f);
        EXPECT_EQ(moved.To - moved.From, c.swipe.To - c.swipe.From) << "direction and length kept";
    }
}

TEST(SwipeJitter, MovesEachSwipeAcrossItselfWithinFortyPixelsAndItsStartWithinSixFrames) {
    const SwipeJitter jitter;
    const float pixelsPerUnit = 100.0f;
    const SwipePlan plan = PlanOf(Solution());
    // Gathered over all swipes and seeds: 300 seeds with 3 swipes give 900 draws for the 13
    // possible shifts from -6 to +6.
    std::set<int> shifts;
    float largest = 0.0f;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const SwipePlan shaken = jitter.Apply(plan, pixelsPerUnit, seed);
        ASSERT_EQ(shaken.Swipes.size(), plan.Swipes.size());
        for (std::size_t i = 0; i < plan.Swipes.size(); ++i) {
            const engine::InputStep& was = plan.Swipes[i].Step;
            const engine::InputStep& now = shaken.Swipes[i].Step;
            // Brings both kinds of swipe to pixels, so one limit fits: a world move of 0.4 units
            // is 40 px.
            const float scale = was.Space == engine::PointSpace::World ? pixelsPerUnit : 1.0f;
            const glm::vec2 move = (now.From - was.From) * scale;
            // Normalizing needs a swipe with length; each one in the solution has it.
            const glm::vec2 along = glm::normalize(was.To - was.From);
            EXPECT_NEAR(glm::dot(move, along), 0.0f, 1e-3f) << "only across the swipe";
            EXPECT_LE(glm::length(move), 40.0f + 1e-3f);
            EXPECT_EQ(now.To - now.From, was.To - was.From);
            largest = std::max(largest, glm::length(move));
            const int shift = shaken.Swipes[i].StartFrame - plan.Swipes[i].StartFrame;
            EXPECT_LE(std::abs(shift), 6);
            shifts.insert(shift);
        }
    }
    EXPECT_GT(largest, 38.0f) << "the whole range is used";
    EXPECT_EQ(shifts.size(), 13u) << "every shift from -6 to +6 frames occurs";
    // The same seed must repeat its result, and a different seed must give a different one.
    EXPECT_EQ(Starts(jitter.Apply(plan, pixelsPerUnit, 7)), Starts(jitter.Apply(plan, pixelsPerUnit, 7)));
    EXPECT_NE(jitter.Apply(plan, pixelsPerUnit, 7).Swipes[0].Step.From,
              jitter.Apply(plan, pixelsPerUnit, 8).Swipes[0].Step.From);
}

TEST(SwipeJitter, NeverStartsASwipeBeforeTheLevelLoad) {
    SwipePlan plan = PlanOf(Solution());
    // At frame 2, a shift of -3 to -6 would land before the load at frame 0, so the start has to
    // be held at 0 or later.
    plan.Swipes[0].StartFrame = 2;
    for (std::uint64_t seed = 1; seed <= 100; ++seed)
        EXPECT_GE(SwipeJitter{}.Apply(plan, 100.0f, seed).Swipes[0].StartFrame, 0);
}

}  // namespace
}  // namespace tools
