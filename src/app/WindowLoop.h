#pragma once
// The frame loop in a desktop window: platform::FrameStep (events, pause,
// the engine's frame, drawing) until the run finishes or the window is
// closed, with real frame times, vsync, and the run's screenshots.

#include "host/FrameStats.h"
#include "host/ScreenshotPlan.h"

namespace engine {
class RunSession;
}

namespace platform {
class Window;
}

namespace host {
class GameHost;
}

namespace app {

/// Runs frames in `window` until the run finishes or the window closes;
/// returns 0, or 1 when the screenshot could not be saved.
int RunWindowLoop(host::GameHost& host, platform::Window& window, engine::RunSession& run,
                  host::ScreenshotPlan& screenshot, host::FrameStats& stats);

}  // namespace app
