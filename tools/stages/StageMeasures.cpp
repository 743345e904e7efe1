/*
 * Measures how forgiving a solution is by replaying changed copies of its swipe plan and asking
 * whether each still reaches the goal. JitterClears, RandomClears and the two window searches all
 * go through Clears, which plays one run and adds it to the shared run count and frame stats. That
 * count also picks the reset frame of the next replay, so the order of calls on one object affects
 * which load frame each replay meets. The stored plan itself is never altered.
 */
#include "tools/stages/StageMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/run/RunEvents.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/SwipeJitter.h"

namespace tools {

namespace {

/// Random play: swipes, the span of their start times after the load, seconds, and their duration.
constexpr int RANDOM_SWIPES = 3;
constexpr float RANDOM_START_SECONDS = 6.0f;
constexpr float RANDOM_SWIPE_SECONDS = 0.15f;
/// Game seconds a random-play replay waits for the goal after its last swipe.
constexpr float RANDOM_GOAL_TIMEOUT = 20.0f;
/// Frames of the first load frame: a player never taps reset on the very first frame.
constexpr int FIRST_LOAD_FRAME = 2;

// The top 53 bits, as many as a double holds exactly, scaled by 2^-53: the result is at least 0
// and below 1. Unlike the standard distributions, this gives the same numbers with every standard
// library.
double Uniform(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// A point uniform over the rectangle's outline, and the edge it is on (0 bottom, 1 right, 2 top, 3 left).
std::pair<glm::vec2, int> OnEdge(std::mt19937_64& random, const zorvell::PlayArea& area) {
    const glm::vec2 size = area.Size();
    const double perimeter = 2.0 * (size.x + size.y);
    // The distance runs bottom, right, top, left, so longer edges are hit in proportion to their
    // length. In a 4 by 2 area the outline is 12 long; a distance of 5 passes the bottom's 4 and
    // lands on the right edge, 1 above its lower end.
    double at = Uniform(random) * perimeter;
    const std::array<float, 4> lengths{size.x, size.y, size.x, size.y};
    for (int edge = 0; edge < 4; ++edge) {
        // The last edge takes whatever is left, so rounding in the subtractions cannot run past
        // the outline; the clamp then keeps the point on the edge.
        if (at <= lengths[edge] || edge == 3) {
            const float t = static_cast<float>(std::min<double>(at, lengths[edge]));
            switch (edge) {
                case 0:
                    return {{area.Min.x + t, area.Min.y}, 0};
                case 1:
                    return {{area.Max.x, area.Min.y + t}, 1};
                case 2:
                    return {{area.Max.x - t, area.Max.y}, 2};
                default:
                    return {{area.Min.x, area.Max.y - t}, 3};
            }
        }
        at -= lengths[edge];
    }
    return {area.Min, 0};
}

engine::InputStep WaitForGoal(float timeout) {
    return engine::InputStep::WaitFor(engine::RunEvents::GOAL, timeout);
}

}  // namespace

StageReplays::StageReplays(const VerifyDef& def, int stageId, SwipePlan plan,
                           float referencePixelsPerWorldUnit)
    : _def(def), _stageId(stageId), _plan(std::move(plan)), _pixelsPerUnit(referencePixelsPerWorldUnit) {}

// Each stage has a block of 1000 seeds, so numbers from 1 to 1000 do not meet those of the next
// stage. Seed 1, stage 7, number 3 gives 1000003 + 7000 + 2 = 1007005.
std::uint64_t StageReplays::JitterSeed(std::uint64_t seed, int stageId, int number) {
    return seed * 1000003u + 1000u * static_cast<std::uint64_t>(stageId) +
           static_cast<std::uint64_t>(number - 1);
}

int StageReplays::ResetFrameOfRun(int run) {
    // Run 0 resets at frame 2, run 11 at frame 13, and run 12 starts over at 2.
    return FIRST_LOAD_FRAME + run % LOAD_FRAME_COUNT;
}

// Leaves the run count and stats alone, so a single run can be played again by its number without
// shifting the reset frames of later measurements.
StageRunResult StageReplays::PlayAsRun(const SwipePlan& plan, int run) const {
    StageRunDef def = JudgedRun(_def, _stageId, plan.ToScript());
    def.ResetAfterFrames = ResetFrameOfRun(run);
    return PlayStage(def);
}

bool StageReplays::Clears(const SwipePlan& plan) {
    const StageRunResult result = PlayAsRun(plan, _runs);
    ++_runs;
    _stats.Frames += result.Stats.Frames;
    _stats.WorkSeconds += result.Stats.WorkSeconds;
    _stats.WallSeconds += result.Stats.WallSeconds;
    return result.Reached(engine::RunEvents::GOAL);
}

int StageReplays::JitterClears(int count, std::vector<int>* failed) {
    const SwipeJitter jitter;
    int clears = 0;
    for (int number = 1; number <= count; ++number) {
        // The jitter depends on the replay's number alone, but its reset frame depends on how many
        // runs came before. Playing a failed number again exactly needs both.
        const bool cleared =
            Clears(jitter.Apply(_plan, _pixelsPerUnit, JitterSeed(_def.Seed, _stageId, number)));
        clears += cleared ? 1 : 0;
        if (!cleared && failed) failed->push_back(number);
    }
    return clears;
}

int StageReplays::RandomClears(int count, const zorvell::PlayArea& area) {
    int clears = 0;
    for (int replay = 0; replay < count; ++replay) {
        // A generator per replay keeps a replay's swipes the same whatever the count; the
        // multiplier differs from the one in JitterSeed, which sets the two seed ranges apart.
        std::mt19937_64 random(_def.Seed * 7000003u + 1000u * static_cast<std::uint64_t>(_stageId) +
                               static_cast<std::uint64_t>(replay));
        SwipePlan plan;
        plan.Fps = _plan.Fps;
        plan.Prefix = _plan.Prefix;
        for (int i = 0; i < RANDOM_SWIPES; ++i) {
            auto [from, fromEdge] = OnEdge(random, area);
            auto [to, toEdge] = OnEdge(random, area);
            while (toEdge == fromEdge)
                std::tie(to, toEdge) = OnEdge(random, area);  // across, not along an edge
            PlannedSwipe swipe;
            swipe.Step.Kind = engine::StepKind::Swipe;
            swipe.Step.From = from;
            swipe.Step.To = to;
            swipe.Step.Space = engine::PointSpace::World;
            swipe.Step.Duration = RANDOM_SWIPE_SECONDS;
            // At 60 frames per second this is a frame from 0 to 359.
            swipe.StartFrame =
                static_cast<int>(Uniform(random) * RANDOM_START_SECONDS * static_cast<float>(plan.Fps));
            plan.Swipes.push_back(swipe);
        }
        plan.Suffix = {WaitForGoal(RANDOM_GOAL_TIMEOUT)};
        clears += Clears(plan) ? 1 : 0;
    }
    return clears;
}

// Keeps good as the furthest probe that cleared and bad as the nearest that failed, each probe
// being one replay. With clears up to 13, a first probe of 4 and a limit of 180: 4 and 8 clear, 16
// fails, then 12 clears, 14 fails and 13 clears. ContiguousEdge then tries 3, 6 and 9 for holes.
template <typename Probe>
int StageReplays::Edge(Probe clears, int firstProbe, int limit) {
    // With no room to move, as for a swipe already at frame 0 being moved earlier, no replay is
    // spent.
    if (limit <= 0) return 0;
    int good = 0;
    int bad = -1;
    int probe = std::clamp(firstProbe, 1, limit);
    for (;;) {
        if (!clears(probe)) {
            bad = probe;
            break;
        }
        good = probe;
        if (probe >= limit) return limit;
        probe = std::min(probe * 2, limit);
    }
    while (bad - good > 1) {
        const int middle = (good + bad) / 2;
        (clears(middle) ? good : bad) = middle;
    }
    return ContiguousEdge(clears, good);
}

WindowEdges StageReplays::TimingWindow(std::size_t index, int firstProbe, int after) {
    const int start = _plan.Swipes[index].StartFrame;
    auto shifted = [&](int frames) {
        SwipePlan plan = _plan;
        plan.Swipes[index].StartFrame = start + frames;
        return Clears(plan);
    };
    WindowEdges edges;
    // The limit keeps the start frame from going negative: a swipe at frame 45 is tried at most 45
    // frames earlier.
    edges.Before =
        Edge([&](int k) { return shifted(-k); }, firstProbe, std::min(start, TIMING_SEARCH_FRAMES));
    edges.After = Edge([&](int k) { return shifted(k); }, firstProbe, after);
    return edges;
}

WindowEdges StageReplays::PositionWindow(std::size_t index, int firstProbe) {
    auto shifted = [&](int steps) {
        SwipePlan plan = _plan;
        plan.Swipes[index].Step = ShiftedAcross(
            plan.Swipes[index].Step, static_cast<float>(steps) * POSITION_STEP_PIXELS, _pixelsPerUnit);
        return Clears(plan);
    };
    // 300 px in steps of 2 px make 150 steps. The edges count steps, so an edge of 12 means 24 px.
    const int limit = static_cast<int>(POSITION_SEARCH_PIXELS / POSITION_STEP_PIXELS);
    WindowEdges edges;
    edges.Before = Edge([&](int k) { return shifted(-k); }, firstProbe, limit);
    edges.After = Edge([&](int k) { return shifted(k); }, firstProbe, limit);
    return edges;
}

}  // namespace tools
