#pragma once
// A solution script as a timeline: the steps up to its first waitFor
// "level-loaded", then its swipes, each at a start frame counted from the
// frame that saw the level load, then the steps after the last swipe. The
// stage checker moves single swipes in time or across their direction and
// plays the result, the other swipes keeping their own start frames.
//
//   std::string error;
//   auto plan = tools::SwipePlan::From(script, 60, error);
//   plan->Swipes[1].StartFrame += 6;                       // 0.1 s later
//   plan->Swipes[0].Step = tools::ShiftedAcross(plan->Swipes[0].Step, 40.0f, pixelsPerUnit);
//   engine::InputScript moved = plan->ToScript();
//
// Frames follow the script player's clock (InputScriptPlayer.h): a wait of
// S seconds ends at the first frame S in, a swipe of D seconds sends its
// down, one move per frame until D has passed, and its up one frame later,
// and a new press never shares a frame with the end of the last one. Between
// the level load and the last swipe only waits and swipes may stand.
// `ToScript` of an unchanged plan plays exactly like the script it came from;
// swipes moved onto one another are played one after the other in order of
// their start frames, each as soon as the finger is free.

#include <optional>
#include <string>
#include <vector>

#include "engine/run/InputScript.h"

namespace tools {

struct PlannedSwipe {
    /// The swipe step (points, space, duration).
    engine::InputStep Step;
    /// Frame of the touch down, counted from the frame that saw "level-loaded" (0 or more).
    int StartFrame = 0;
};

struct SwipePlan {
    /// Frames per second the frames count.
    int Fps = 60;
    /// The steps up to and including the first waitFor "level-loaded".
    std::vector<engine::InputStep> Prefix;
    /// Every swipe, in the script's order.
    std::vector<PlannedSwipe> Swipes;
    /// The steps after the last swipe (waiting for the goal).
    std::vector<engine::InputStep> Suffix;

    /// The plan of `script`, or nothing (and `error` says why).
    static std::optional<SwipePlan> From(const engine::InputScript& script, int fps, std::string& error);
    /// The script that plays this plan.
    engine::InputScript ToScript() const;
    /// Frames a swipe holds the finger: from its down to its up.
    int SwipeFrames(const engine::InputStep& swipe) const;
};

/// `swipe` moved across its own direction by `referencePixels` (positive: to
/// the left of its direction of travel), reference-screen pixels; world points
/// move by the same distance through `referencePixelsPerWorldUnit`.
engine::InputStep ShiftedAcross(const engine::InputStep& swipe, float referencePixels,
                                float referencePixelsPerWorldUnit);

}  // namespace tools
