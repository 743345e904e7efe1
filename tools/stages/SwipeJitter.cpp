#include "tools/stages/SwipeJitter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>

namespace tools {

namespace {

// Uniform in [0, 1), built from the raw generator output so that the draws
// do not depend on the standard library's distribution code.
double Uniform(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// A point uniform over the disc of `radius` around the origin.
glm::vec2 InDisc(std::mt19937_64& random, float radius) {
    const double angle = 2.0 * std::numbers::pi * Uniform(random);
    const double distance = static_cast<double>(radius) * std::sqrt(Uniform(random));
    return {static_cast<float>(distance * std::cos(angle)), static_cast<float>(distance * std::sin(angle))};
}

// A whole number uniform in [-range, range].
int Shift(std::mt19937_64& random, int range) {
    if (range <= 0) return 0;
    const int count = 2 * range + 1;
    const int drawn = static_cast<int>(Uniform(random) * count);
    return (drawn < count ? drawn : count - 1) - range;
}

engine::InputStep WaitStep(float seconds) {
    engine::InputStep wait;
    wait.Kind = engine::StepKind::Wait;
    wait.Seconds = seconds;
    return wait;
}

}  // namespace

engine::InputScript SwipeJitter::Apply(const engine::InputScript& script, float referencePixelsPerWorldUnit,
                                       std::uint64_t seed) const {
    std::mt19937_64 random(seed);
    const float frame = 1.0f / static_cast<float>(Fps > 0 ? Fps : 60);
    engine::InputScript out;
    out.Steps.reserve(script.Steps.size() * 2);
    for (const engine::InputStep& step : script.Steps) {
        if (step.Kind != engine::StepKind::Swipe) {
            out.Steps.push_back(step);
            continue;
        }
        engine::InputStep swipe = step;
        const float radius =
            step.Space == engine::PointSpace::World ? PointRadius : PointRadius * referencePixelsPerWorldUnit;
        swipe.From += InDisc(random, radius);
        swipe.To += InDisc(random, radius);

        const int frames = Shift(random, StartFrames);
        const float shift = static_cast<float>(std::abs(frames)) * frame;
        engine::InputStep* before = out.Steps.empty() ? nullptr : &out.Steps.back();
        if (frames < 0 && before && before->Kind == engine::StepKind::Wait && before->Seconds >= shift) {
            before->Seconds -= shift;
        } else if (frames != 0) {
            out.Steps.push_back(WaitStep(shift));
        }
        out.Steps.push_back(swipe);
    }
    return out;
}

}  // namespace tools
