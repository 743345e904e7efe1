/*
 * Converts between an input script, where time is implied by waits and swipe lengths, and a plan
 * with explicit start frames. From walks the steps after the level load with a frame cursor, and
 * ToScript walks the swipes with the same cursor rules to work out the waits again. Both rely on
 * WaitFrames and SwipeFrames, so a change to the timing in one direction must be matched in the
 * other.
 */
#include "tools/stages/SwipePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/run/RunEvents.h"

namespace tools {

namespace {

// The script player's allowance for float rounding of the clock, seconds.
constexpr float PLAYER_EPSILON = 1e-4f;

// Frames a wait of `seconds` lasts.
int WaitFrames(float seconds, int fps) {
    // At 60 fps, 0.1 s gives 5.994 and rounds up to 6; without the allowance, a product slightly
    // above 6 would become 7.
    const float frames = (seconds - PLAYER_EPSILON) * static_cast<float>(fps);
    return frames <= 0.0f ? 0 : static_cast<int>(std::ceil(frames));
}

// Needs at least one frame. Six frames at 60 fps become 5.5 / 60 s, which WaitFrames turns back
// into 6.
engine::InputStep WaitOf(int frames, int fps) {
    // Half a frame short, so that float rounding of the clock never adds a frame.
    return engine::InputStep::Wait((static_cast<float>(frames) - 0.5f) / static_cast<float>(fps));
}

}  // namespace

// At 60 fps a 0.1 s swipe takes 6 + 1 = 7 frames, and one of zero duration takes 2.
int SwipePlan::SwipeFrames(const engine::InputStep& swipe) const {
    // Down, moves until the duration has passed (at least one), then up.
    return std::max(1, WaitFrames(swipe.Duration, Fps)) + 1;
}

std::optional<SwipePlan> SwipePlan::From(const engine::InputScript& script, int fps, std::string& error) {
    SwipePlan plan;
    plan.Fps = fps > 0 ? fps : 60;
    std::size_t index = 0;
    for (; index < script.Steps.size(); ++index) {
        const engine::InputStep& step = script.Steps[index];
        plan.Prefix.push_back(step);
        if (step.Kind == engine::StepKind::WaitFor && step.Event == engine::RunEvents::LEVEL_LOADED) break;
    }
    if (index == script.Steps.size()) {
        error = std::string("the script never waits for ") + engine::RunEvents::LEVEL_LOADED;
        return std::nullopt;
    }
    // Starts at the level-load wait, so with no swipes the loop below does nothing and all later
    // steps go to the suffix.
    std::size_t lastSwipe = index;
    for (std::size_t i = index + 1; i < script.Steps.size(); ++i)
        if (script.Steps[i].Kind == engine::StepKind::Swipe) lastSwipe = i;

    int cursor = 0;        // frame in which the current step begins
    // Far enough below zero that the first swipe may start at frame 0.
    int lastSent = -1000;  // frame of the last pointer sample
    for (std::size_t i = index + 1; i <= lastSwipe; ++i) {
        const engine::InputStep& step = script.Steps[i];
        if (step.Kind == engine::StepKind::Wait) {
            cursor += WaitFrames(step.Seconds, plan.Fps);
        } else if (step.Kind == engine::StepKind::Swipe) {
            // After a swipe over frames 0 to 7, one that follows directly starts at 8; with a 0.1
            // s wait between them it starts at 13.
            const int start = std::max(cursor, lastSent + 1);
            plan.Swipes.push_back({step, start});
            cursor = start + plan.SwipeFrames(step);
            lastSent = cursor;
        } else {
            error = "step " + std::to_string(i + 1) +
                    ": only waits and swipes can be timed between the level load and the last swipe";
            return std::nullopt;
        }
    }
    plan.Suffix.assign(script.Steps.begin() + static_cast<std::ptrdiff_t>(lastSwipe + 1), script.Steps.end());
    return plan;
}

engine::InputScript SwipePlan::ToScript() const {
    // Sorts a copy, so the plan keeps its script order and swipe indices stay valid; the stable
    // sort keeps that order for equal start frames.
    std::vector<PlannedSwipe> order = Swipes;
    std::stable_sort(order.begin(), order.end(), [](const PlannedSwipe& a, const PlannedSwipe& b) {
        return a.StartFrame < b.StartFrame;
    });
    engine::InputScript script;
    script.Steps = Prefix;
    int cursor = 0;
    int lastSent = -1000;
    for (const PlannedSwipe& swipe : order) {
        // Two 7-frame swipes set to start at 0 and 3 play at 0 and 8.
        const int start = std::max({swipe.StartFrame, cursor, lastSent + 1});
        if (start > cursor) script.Steps.push_back(WaitOf(start - cursor, Fps));
        script.Steps.push_back(swipe.Step);
        cursor = start + SwipeFrames(swipe.Step);
        lastSent = cursor;
    }
    script.Steps.insert(script.Steps.end(), Suffix.begin(), Suffix.end());
    return script;
}

engine::InputStep ShiftedAcross(const engine::InputStep& swipe, float referencePixels,
                                float referencePixelsPerWorldUnit) {
    engine::InputStep moved = swipe;
    const glm::vec2 along = swipe.To - swipe.From;
    const float length = glm::length(along);
    // A swipe that goes nowhere has no sideways direction, and dividing by its length would give
    // NaN.
    if (length <= 0.0f) return moved;
    const glm::vec2 normal = glm::vec2(-along.y, along.x) / length;
    float distance = referencePixels;
    // With 100 px per world unit, 40 px becomes 0.4 units; without a positive scale the swipe
    // stays put.
    if (swipe.Space == engine::PointSpace::World)
        distance = referencePixelsPerWorldUnit > 0.0f ? referencePixels / referencePixelsPerWorldUnit : 0.0f;
    // Both ends move by the same vector, which keeps the swipe's length and direction.
    moved.From += normal * distance;
    moved.To += normal * distance;
    return moved;
}

}  // namespace tools
