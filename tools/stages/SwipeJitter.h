#pragma once
// Slightly imprecise copies of an input script, as a real player would swipe:
// every swipe end point moved by up to `PointRadius` world units (uniform over
// a disc) and every swipe started up to `StartFrames` frames earlier or later.
// The same seed gives the same copy.
//
//   tools::SwipeJitter jitter;                       // 0.005 units, one frame at 60 fps
//   engine::InputScript shaken = jitter.Apply(script, pixelsPerUnit, seed);
//
// A start moves by whole frames, since the script player acts once per frame:
// later by a wait of that many frames put in front of the swipe; earlier by
// shortening the wait just before it. A swipe with no wait before it long
// enough to shorten (one right after a waitFor or another swipe) is moved
// later instead, so every swipe is shifted by the drawn number of frames.
// Points given in reference-screen pixels move by the same distance in
// pixels (`referencePixelsPerWorldUnit`). Nothing but swipes changes.

#include <cstdint>

#include "engine/run/InputScript.h"

namespace tools {

struct SwipeJitter {
    /// Largest displacement of a swipe end point, world units.
    float PointRadius = 0.005f;
    /// Largest shift of a swipe's start, frames (0 or more).
    int StartFrames = 1;
    /// Frame rate of the run the script is played in.
    int Fps = 60;

    /// A jittered copy of `script`; `referencePixelsPerWorldUnit` converts the
    /// radius for swipes given in screen space (0 leaves their points alone).
    engine::InputScript Apply(const engine::InputScript& script, float referencePixelsPerWorldUnit,
                              std::uint64_t seed) const;
};

}  // namespace tools
