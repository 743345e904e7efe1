#include "host/HeadlessLoop.h"

#include <chrono>

#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/run/RunSession.h"
#include "host/GameHost.h"
#include "platform/os/StopSignals.h"
#include "platform/render/SdlDrawer.h"

namespace host {

int RunHeadlessLoop(GameHost& host, engine::RunSession& run, int fps, ScreenshotPlan& screenshot,
                    FrameStats& stats, CharacterTrace* trace) {
    using Clock = std::chrono::steady_clock;
    // The drawer also measures the UI's text, so layout is the window's.
    auto drawer = platform::SdlDrawer::CreateSoftware(engine::Screen::Size());
    if (drawer) host.SetTextMeasurer(&drawer->Measurer());

    engine::Engine& engine = host.GetEngine();
    const float delta = 1.0f / static_cast<float>(fps);
    const Clock::time_point start = Clock::now();
    int exitCode = 0;
    while (!run.Finished()) {
        if (platform::StopRequested()) {
            engine::Log::Warning("run stopped by a signal at {} s", engine.Time().time);
            break;
        }
        const Clock::time_point frameStart = Clock::now();
        // The draw list is built only for a frame that may be saved: a timed
        // screenshot from the frame before it is due (a scaled clock can only
        // be slower), one at the run's end on every frame.
        const std::optional<float> nextShot = screenshot.NextAt();
        host.Render().SetBuilding(screenshot.Wanted() &&
                                  (!nextShot || engine.Time().time + delta >= *nextShot - 1e-4f));
        engine.Frame(delta);
        run.AfterFrame();
        if (trace) trace->AfterFrame(engine, run.Events());
        engine::Log::FlushIfDue();
        if (const auto files = screenshot.TakeDue(engine.Time().time, run.Finished()); !files.empty()) {
            if (!drawer) {
                engine::Log::Error("cannot save screenshot '{}': no software renderer",
                                   files.front().string());
                exitCode = 1;
            } else {
                if (!host.Render().Building()) host.Render().BuildFrame();
                drawer->Draw(host.Render().GetDrawList());
                for (const auto& file : files)
                    if (!drawer->SavePng(file)) exitCode = 1;
            }
        }
        stats.Add(std::chrono::duration<double>(Clock::now() - frameStart).count());
    }
    stats.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    host.SetTextMeasurer(nullptr);
    return exitCode;
}

}  // namespace host
