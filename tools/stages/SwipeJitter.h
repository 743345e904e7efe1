#pragma once
// A solution as a finger plays it: every swipe moved across its own
// direction by a uniform offset within ±`AcrossPixels` reference-screen
// pixels and started a uniform number of whole frames within ±`StartSeconds`
// early or late (never before the level load). The same seed gives the same copy.
//
//   tools::SwipeJitter jitter;                    // ±40 px, ±0.1 s
//   tools::SwipePlan shaken = jitter.Apply(plan, pixelsPerUnit, seed);

#include <cstdint>
#include <vector>

#include "tools/stages/SwipePlan.h"

namespace tools {

/// What the jitter drew for one swipe.
struct SwipeShake {
    /// Offset across the swipe's direction, reference-screen pixels (positive: to its left).
    float AcrossPixels = 0.0f;
    /// Shift of its start as drawn, frames (before clamping at the level load).
    int Frames = 0;
};

struct SwipeJitter {
    /// Largest offset across a swipe's direction, reference-screen pixels (1080×1920).
    float AcrossPixels = 40.0f;
    /// Largest shift of a swipe's start, seconds (rounded to the plan's frames).
    float StartSeconds = 0.1f;

    /// A jittered copy of `plan`; `referencePixelsPerWorldUnit` converts the
    /// offset for swipes given in world units.
    SwipePlan Apply(const SwipePlan& plan, float referencePixelsPerWorldUnit, std::uint64_t seed) const;
    /// The draws behind `Apply` with the same seed, one per swipe of `plan` in its order.
    std::vector<SwipeShake> Draw(const SwipePlan& plan, std::uint64_t seed) const;
};

}  // namespace tools
