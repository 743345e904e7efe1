#pragma once
// The windowless frame loop: fixed frames of 1/fps seconds, as fast as the
// machine goes, until the run ends. Nothing is drawn on screen; the frame's
// draw list is built as in a window (the same game) and drawn into a
// software surface only for the screenshot.

#include "host/CharacterTrace.h"
#include "host/FrameStats.h"
#include "host/ScreenshotPlan.h"

namespace engine {
class RunSession;
}

namespace host {

class GameHost;

/// Runs frames until `run` finishes, giving each frame to `trace` when there is one;
/// returns 0, or 1 when the screenshot could not be saved.
int RunHeadlessLoop(GameHost& host, engine::RunSession& run, int fps, ScreenshotPlan& screenshot,
                    FrameStats& stats, CharacterTrace* trace = nullptr);

}  // namespace host
