/*
 * Draws a random sideways offset and start shift for each swipe of a plan and applies them to a
 * copy. Apply gets its numbers from Draw, so both agree for the same plan and seed. The order of
 * the draws is part of the result: changing it changes what a seed produces.
 */
#include "tools/stages/SwipeJitter.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tools {

namespace {

// Uniform in [0, 1), built from the raw generator output so that the draws
// do not depend on the standard library's distribution code.
double Uniform(std::mt19937_64& random) {
    // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// A whole number uniform in [-range, range].
int Shift(std::mt19937_64& random, int range) {
    if (range <= 0) return 0;
    const int count = 2 * range + 1;
    const int drawn = static_cast<int>(Uniform(random) * count);
    // A range of 6 gives 13 values, 0 to 12, moved to -6 to 6; the min catches a product rounded
    // up to 13.
    return std::min(drawn, count - 1) - range;
}

}  // namespace

std::vector<SwipeShake> SwipeJitter::Draw(const SwipePlan& plan, std::uint64_t seed) const {
    std::mt19937_64 random(seed);
    const int frames = static_cast<int>(std::lround(StartSeconds * static_cast<float>(plan.Fps)));
    std::vector<SwipeShake> shakes;
    for (std::size_t i = 0; i < plan.Swipes.size(); ++i) {
        SwipeShake shake;
        // A draw of 0.75 becomes 0.5, which is 20 px at the default 40.
        shake.AcrossPixels = static_cast<float>((2.0 * Uniform(random) - 1.0) * AcrossPixels);
        shake.Frames = Shift(random, frames);
        shakes.push_back(shake);
    }
    return shakes;
}

SwipePlan SwipeJitter::Apply(const SwipePlan& plan, float referencePixelsPerWorldUnit,
                             std::uint64_t seed) const {
    const std::vector<SwipeShake> shakes = Draw(plan, seed);
    SwipePlan out = plan;
    for (std::size_t i = 0; i < out.Swipes.size(); ++i) {
        PlannedSwipe& swipe = out.Swipes[i];
        swipe.Step = ShiftedAcross(swipe.Step, shakes[i].AcrossPixels, referencePixelsPerWorldUnit);
        // Start frame 3 shifted by -5 gives 0, not -2.
        swipe.StartFrame = std::max(0, swipe.StartFrame + shakes[i].Frames);
    }
    return out;
}

}  // namespace tools
