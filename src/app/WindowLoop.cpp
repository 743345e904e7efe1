#include "app/WindowLoop.h"

#include <SDL.h>

#include <chrono>

#include "host/GameHost.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/run/RunSession.h"
#include "platform/os/StopSignals.h"
#include "platform/input/PointerTranslator.h"
#include "platform/render/SdlDrawer.h"
#include "platform/window/AppLifecycle.h"
#include "platform/window/Window.h"

namespace app {

int RunWindowLoop(host::GameHost& host, platform::Window& window, engine::RunSession& run,
                  host::ScreenshotPlan& screenshot, host::FrameStats& stats) {
    using Clock = std::chrono::steady_clock;
    platform::SdlDrawer drawer(window.Renderer());
    host.SetTextMeasurer(&drawer.Measurer());
    platform::PointerTranslator pointers;
    platform::AppLifecycle life;
    engine::Engine& engine = host.GetEngine();
    int exitCode = 0;

    auto handle = [&](const SDL_Event& event) {
        life.Handle(event);
        for (const engine::PointerSample& sample :
             pointers.Translate(event, window.Size(), window.DrawableSize()))
            host.Ui().QueuePointer(sample);
    };

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (!run.Finished()) {
        SDL_Event event;
        if (life.Minimised() && SDL_WaitEvent(&event)) handle(event);
        while (SDL_PollEvent(&event)) handle(event);
        if (life.QuitRequested() || platform::StopRequested()) break;
        if (life.TakeFullscreenToggle()) window.ToggleFullscreen();
        if (auto paused = life.TakePauseChange()) {
            // A press never outlives focus: release it before the pause.
            if (*paused)
                for (const engine::PointerSample& sample : pointers.Release()) host.Ui().QueuePointer(sample);
            engine::Log::Info(*paused ? "app paused" : "app resumed");
            engine.SetPaused(*paused);
        }
        if (life.Minimised()) continue;  // `last` stays: the next delta is long and capped

        const Clock::time_point frameStart = Clock::now();
        const float delta = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        engine::Screen::SetSize(window.DrawableSize());
        engine.Frame(delta);
        run.AfterFrame();
        engine::Log::FlushIfDue();
        drawer.Draw(host.Render().GetDrawList());
        for (const auto& file : screenshot.TakeDue(engine.Time().time, run.Finished()))
            if (!drawer.SavePng(file)) exitCode = 1;
        stats.Add(std::chrono::duration<double>(Clock::now() - frameStart).count());
        window.Present();
    }
    stats.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    host.SetTextMeasurer(nullptr);
    return exitCode;
}

}  // namespace app
