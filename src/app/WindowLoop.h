#pragma once
// The frame loop in a window: real frame times (the engine caps a frame's
// delta at 1/3 s), vsync, mouse and touch through PointerTranslator, F11 for
// fullscreen, app pause while the window is without focus or minimised.
// While minimised the loop sleeps in SDL_WaitEvent instead of running
// frames; on return the first frame's delta is capped, so the game does not
// fast-forward. Ends when the run finishes or the window is closed.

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
