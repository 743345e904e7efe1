#pragma once
// The replays behind the full stage judgement (StageVerifier.h): finger
// jitter, random play and the bisection of each swipe's timing and position
// windows. Every replay enters the stage through a reset at one of
// LOAD_FRAME_COUNT load frames, taken in turn.
//
//   tools::StageReplays replays(def, stageId, plan);
//   int clears = replays.JitterClears(20);

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/PlayArea.h"
#include "host/FrameStats.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageVerifier.h"
#include "tools/stages/SwipePlan.h"

namespace tools {

/// Distinct frames after a level load at which a replay taps reset: two
/// whole beats of 60 frames on 50 physics steps per second.
inline constexpr int LOAD_FRAME_COUNT = 12;
/// Searches stop this far from the solution: frames of 1/60 s, and reference px.
inline constexpr int TIMING_SEARCH_FRAMES = 180;
inline constexpr float POSITION_SEARCH_PIXELS = 300.0f;
/// Resolution of the position search, reference px.
inline constexpr float POSITION_STEP_PIXELS = 2.0f;

/// Both ends of a window around the solution: how far it reaches each way (units of the search).
struct WindowEdges {
    int Before = 0;
    int After = 0;
};

/// Evenly spaced probes inside a window found by doubling and bisection.
inline constexpr int INTERIOR_PROBES = 3;

/// `edge`, the last `k` in (0, edge] found to clear by a search that probed
/// only a few points, or less when a hole lies inside: of INTERIOR_PROBES
/// evenly spaced points in (0, edge), the first that fails ends the window,
/// which is then the last `k` below it that clears (by bisection).
template <typename Probe>
int ContiguousEdge(Probe clears, int edge) {
    for (int i = 1; i <= INTERIOR_PROBES; ++i) {
        const int k = edge * i / (INTERIOR_PROBES + 1);
        if (k <= 0 || k >= edge || clears(k)) continue;
        int good = 0;
        int bad = k;
        while (bad - good > 1) {
            const int middle = (good + bad) / 2;
            (clears(middle) ? good : bad) = middle;
        }
        return good;
    }
    return edge;
}

class StageReplays {
public:
    StageReplays(const VerifyDef& def, int stageId, SwipePlan plan, float referencePixelsPerWorldUnit);

    /// Clears of `count` jittered replays (±40 px across, ±0.1 s); with
    /// `failed`, the numbers (from 1) of the replays that did not clear, ascending.
    int JitterClears(int count, std::vector<int>* failed = nullptr);
    /// Seed of jittered replay `number` (from 1) of stage `stageId` under the judge's seed `seed`.
    static std::uint64_t JitterSeed(std::uint64_t seed, int stageId, int number);
    /// Frames after the load at which the replay that is run `run` (from 0) of a part taps reset.
    static int ResetFrameOfRun(int run);
    /// Plays `plan` as run `run` (from 0) of a part would: reset at ResetFrameOfRun(run).
    StageRunResult PlayAsRun(const SwipePlan& plan, int run) const;
    /// Clears of `count` random-play replays in `area`.
    int RandomClears(int count, const zorvell::PlayArea& area);
    /// Start frames around swipe `index`'s that still clear: up to
    /// TIMING_SEARCH_FRAMES earlier (never before the load) and up to `after`
    /// later; the first probe each way is `firstProbe` frames out.
    WindowEdges TimingWindow(std::size_t index, int firstProbe, int after);
    /// Steps of POSITION_STEP_PIXELS across swipe `index` that still clear, each way.
    WindowEdges PositionWindow(std::size_t index, int firstProbe);

    /// Runs played so far and their frames.
    int Runs() const { return _runs; }
    const host::FrameStats& Stats() const { return _stats; }

private:
    bool Clears(const SwipePlan& plan);
    // The last `k` in (0, limit] with clears(k) for the probes tried: the
    // first probe, doubling while it clears, then bisection; clears(0) is the solution.
    template <typename Probe>
    int Edge(Probe clears, int firstProbe, int limit);

    const VerifyDef& _def;
    int _stageId;
    SwipePlan _plan;
    float _pixelsPerUnit;
    int _runs = 0;
    host::FrameStats _stats;
};

}  // namespace tools
