/*
 * Drives FrameStep until the run finishes or the window closes, and fills the caller's stats with
 * the frame times and the total wall time. A failed screenshot sets the exit code to 1 but does
 * not end the loop.
 */
#include "app/WindowLoop.h"

#include <chrono>

#include "engine/run/RunSession.h"
#include "host/GameHost.h"
#include "platform/window/FrameStep.h"

namespace app {

int RunWindowLoop(host::GameHost& host, platform::Window& window, engine::RunSession& run,
                  host::ScreenshotPlan& screenshot, host::FrameStats& stats) {
    using Clock = std::chrono::steady_clock;
    platform::FrameStep step(window, host.GetEngine(), host.Ui(), host.Render(), {});
    engine::Engine& engine = host.GetEngine();
    int exitCode = 0;
    const platform::FrameStep::Hooks hooks{
        [&] { run.AfterFrame(); },
        [&] {
            for (const auto& file : screenshot.TakeDue(engine.Time().time, run.Finished()))
                if (!step.SavePng(file)) exitCode = 1;
        },
    };
    const Clock::time_point start = Clock::now();
    while (!run.Finished()) {
        const platform::FrameStep::Result frame = step.Run(hooks);
        if (frame.Kind == platform::FrameStep::Outcome::Closed) break;
        // An outcome other than Ran or Closed adds no frame time, and the loop just tries again.
        if (frame.Kind == platform::FrameStep::Outcome::Ran) stats.Add(frame.FrameSeconds);
    }
    stats.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exitCode;
}

}  // namespace app
