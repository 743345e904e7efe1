// Jittered copies of a solution script: swipe points stay within the radius,
// swipe starts move by at most the frame budget, and nothing else changes.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/stages/SwipeJitter.h"

namespace tools {
namespace {

// Start shifts are counted in frames of this length: dividing a time difference by it gives the
// number of frames moved.
constexpr float FRAME = 1.0f / 60.0f;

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

engine::InputStep Swipe(glm::vec2 from, glm::vec2 to, engine::PointSpace space = engine::PointSpace::World) {
    engine::InputStep step;
    step.Kind = engine::StepKind::Swipe;
    step.From = from;
    step.To = to;
    step.Space = space;
    step.Duration = 0.25f;
    return step;
}

// level-loaded, wait 1.5, swipe A, swipe B (right after A), waitFor goal.
engine::InputScript Solution() {
    engine::InputScript script;
    // The two swipes differ in both things the jitter looks at. The first is in world units and
    // has a wait in front that can be shortened or lengthened; the second is in screen pixels and
    // has no wait of its own, only the first swipe before it.
    script.Steps = {WaitFor("level-loaded"), Wait(1.5f), Swipe({0.9f, 4.4f}, {0.9f, 2.4f}),
                    Swipe({500.0f, 900.0f}, {520.0f, 700.0f}, engine::PointSpace::Screen), WaitFor("goal")};
    return script;
}

// Game time from the script's start at which each swipe begins, counting
// waits only (what the shift acts on); waitFor steps count as 0.
std::vector<float> SwipeStarts(const engine::InputScript& script) {
    std::vector<float> starts;
    float clock = 0.0f;
    for (const engine::InputStep& step : script.Steps) {
        if (step.Kind == engine::StepKind::Wait) clock += step.Seconds;
        if (step.Kind == engine::StepKind::Swipe) {
            starts.push_back(clock);
            // A swipe takes up time too, so the next one starts after its duration. For Solution()
            // the starts are 1.5 and 1.5 + 0.25 = 1.75.
            clock += step.Duration;
        }
    }
    return starts;
}

// Keeps script order, so index i means the same swipe in the original and in a jittered copy as
// long as none is added or dropped.
std::vector<engine::InputStep> Swipes(const engine::InputScript& script) {
    std::vector<engine::InputStep> swipes;
    for (const engine::InputStep& step : script.Steps)
        if (step.Kind == engine::StepKind::Swipe) swipes.push_back(step);
    return swipes;
}

TEST(SwipeJitter, PointsMoveWithinTheRadiusInWorldUnitsOrTheirPixelEquivalent) {
    const SwipeJitter jitter;  // 0.005 world units
    // Screen points may move by the same distance in pixels: 0.005 * 140 = 0.7 px.
    const float pixelsPerUnit = 140.0f;
    const engine::InputScript original = Solution();
    const auto before = Swipes(original);
    float largestWorld = 0.0f, largestScreen = 0.0f;
    // Fixed seeds make a failure repeatable, and 200 of them give enough points to come close to
    // the edge of the disc, which the two checks after the loop rely on.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const auto after = Swipes(jitter.Apply(original, pixelsPerUnit, seed));
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].Space, before[i].Space);
            EXPECT_EQ(after[i].Duration, before[i].Duration);
            const float limit =
                before[i].Space == engine::PointSpace::World ? 0.005f : 0.005f * pixelsPerUnit;
            for (auto [moved, was] :
                 {std::pair{after[i].From, before[i].From}, std::pair{after[i].To, before[i].To}}) {
                const float distance = glm::length(moved - was);
                // The small factor allows for float rounding. Near y = 900 neighbouring floats are
                // about 0.00006 apart, so a point moved by the full 0.7 px can measure slightly
                // more; the factor adds 0.00007 px.
                EXPECT_LE(distance, limit * 1.0001f);
                (before[i].Space == engine::PointSpace::World ? largestWorld : largestScreen) = std::max(
                    before[i].Space == engine::PointSpace::World ? largestWorld : largestScreen, distance);
            }
        }
    }
    // The disc is used, not only its centre.
    EXPECT_GT(largestWorld, 0.004f);
    // In pixels the bound is 0.004 * 140 = 0.56 of the 0.7 allowed. Without these lower bounds a
    // jitter that moved nothing would pass the test.
    EXPECT_GT(largestScreen, 0.004f * pixelsPerUnit);
}

TEST(SwipeJitter, StartsMoveByWholeFramesEarlierOrLaterAndNeverBeforeAWaitFor) {
    const SwipeJitter jitter;  // one frame
    const engine::InputScript original = Solution();
    const std::vector<float> before = SwipeStarts(original);
    std::set<int> shiftsOfFirst, shiftsOfSecond;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const engine::InputScript shaken = jitter.Apply(original, 100.0f, seed);
        const std::vector<float> after = SwipeStarts(shaken);
        ASSERT_EQ(after.size(), before.size());
        // The first swipe is measured from the script's start. If its wait shrinks from 1.5 to
        // 1.4833, this gives -1. If the second swipe then starts at 1.75, the gap between the
        // starts has grown from 0.25 to 0.2667, so its own shift is +1 although its absolute start
        // has not moved.
        const int first = static_cast<int>(std::lround((after[0] - before[0]) / FRAME));
        // The second swipe follows the first directly: its own shift is relative to the first's end.
        const int second =
            static_cast<int>(std::lround((after[1] - after[0] - (before[1] - before[0])) / FRAME));
        // Rounding alone would hide a shift by part of a frame. Half a frame is about 0.0083 s
        // away from either whole number of frames, far outside this tolerance.
        EXPECT_NEAR(after[0] - before[0], first * FRAME, 1e-5f);
        shiftsOfFirst.insert(first);
        shiftsOfSecond.insert(second);
        EXPECT_EQ(shaken.Steps.front().Kind, engine::StepKind::WaitFor)
            << "the script still starts with its waitFor";
        // Nothing may be put behind the final waitFor either.
        EXPECT_EQ(shaken.Steps.back().Event, "goal");
    }
    // Comparing whole sets checks both directions: each listed shift turns up in some seed, and no
    // other shift does.
    EXPECT_EQ(shiftsOfFirst, (std::set<int>{-1, 0, 1})) << "the wait before it is shortened or lengthened";
    EXPECT_EQ(shiftsOfSecond, (std::set<int>{0, 1})) << "nothing to shorten before it: only later";
}

// Points are compared exactly, not within a tolerance, because the same script, scale and seed
// must give the very same floats. Seeds 7 and 8 are neighbours on purpose: consecutive numbers
// have to give different copies too.
TEST(SwipeJitter, TheSameSeedGivesTheSameCopyAndAnotherSeedAnotherOne) {
    const SwipeJitter jitter;
    const engine::InputScript original = Solution();
    const auto a = Swipes(jitter.Apply(original, 100.0f, 7));
    const auto b = Swipes(jitter.Apply(original, 100.0f, 7));
    const auto c = Swipes(jitter.Apply(original, 100.0f, 8));
    EXPECT_EQ(a[0].From, b[0].From);
    EXPECT_EQ(a[1].To, b[1].To);
    EXPECT_NE(a[0].From, c[0].From);
}

TEST(SwipeJitter, NothingMovesWithANoughtRadiusAndFrameBudget) {
    SwipeJitter still;
    still.PointRadius = 0.0f;
    still.StartFrames = 0;
    const engine::InputScript original = Solution();
    const engine::InputScript copy = still.Apply(original, 100.0f, 3);
    // Equal step counts also rule out an added wait of zero seconds, which would leave the timing
    // alone but change the script.
    ASSERT_EQ(copy.Steps.size(), original.Steps.size());
    for (std::size_t i = 0; i < copy.Steps.size(); ++i) {
        EXPECT_EQ(copy.Steps[i].Kind, original.Steps[i].Kind);
        EXPECT_EQ(copy.Steps[i].From, original.Steps[i].From);
        EXPECT_EQ(copy.Steps[i].To, original.Steps[i].To);
        EXPECT_EQ(copy.Steps[i].Seconds, original.Steps[i].Seconds);
    }
}

}  // namespace
}  // namespace tools
