/*
 * Runs one turn of the loop: take events, decide whether to stop or idle, advance the engine,
 * draw, show. Events are drained before any decision, so a close or a minimise takes effect in the
 * same call. Pointer samples are queued in the UI before the engine's frame runs.
 */
#include "platform/window/FrameStep.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "platform/os/StopSignals.h"
#include "platform/render/SdlDrawer.h"
#include "platform/window/Window.h"

namespace platform {

FrameStep::FrameStep(Window& window, engine::Engine& engine, engine::UiSystem& ui,
                     engine::RenderSystem& render, Options options)
    : _window(window),
      _engine(engine),
      _ui(ui),
      _render(render),
      _options(options),
      _drawer(std::make_unique<SdlDrawer>(window.Renderer())),
      _last(Clock::now()) {
    _ui.SetTextMeasurer(&_drawer->Measurer());
}

FrameStep::~FrameStep() {
    // `_drawer` is destroyed only after this body, so the UI gives up the drawer's measurer while
    // it still exists.
    _ui.SetTextMeasurer(nullptr);
}

void FrameStep::Handle(const SDL_Event& event) {
    _life.Handle(event);
    for (const engine::PointerSample& sample :
         _pointers.Translate(event, _window.Size(), _window.DrawableSize()))
        _ui.QueuePointer(sample);
}

void FrameStep::ApplyLifecycle() {
    if (_life.TakeFullscreenToggle()) _window.ToggleFullscreen();
    if (auto paused = _life.TakePauseChange()) {
        // A press never outlives focus: release it before the pause.
        if (*paused)
            for (const engine::PointerSample& sample : _pointers.Release()) _ui.QueuePointer(sample);
        engine::Log::Info(*paused ? "app paused" : "app resumed");
        _engine.SetPaused(*paused);
    }
}

FrameStep::Result FrameStep::Run(const Hooks& hooks) {
    SDL_Event event;
    // SDL_WaitEvent removes the event it returns from the queue, so it must be handled here; the
    // poll loop will not see it again.
    if (_options.WaitWhileHidden && _life.Minimised() && SDL_WaitEvent(&event)) Handle(event);
    while (SDL_PollEvent(&event)) Handle(event);
    if (_life.QuitRequested() || StopRequested()) return {Outcome::Closed, 0.0};
    ApplyLifecycle();
    if (_life.Minimised()) return {Outcome::Idle, 0.0};  // `_last` stays: the next delta is long and capped

    const Clock::time_point frameStart = Clock::now();
    const float delta =
        _options.FixedDelta ? *_options.FixedDelta : std::chrono::duration<float>(frameStart - _last).count();
    _last = frameStart;
    // Set on every frame, before the engine runs, so a resized window is known to that same frame.
    engine::Screen::SetSize(_window.DrawableSize());
    _engine.Frame(delta);
    if (hooks.AfterFrame) hooks.AfterFrame();
    engine::Log::FlushIfDue();
    _drawer->Draw(_render.GetDrawList());
    if (hooks.BeforePresent) hooks.BeforePresent();
    // Taken before Present, so the wait for vsync is not counted in the frame's seconds.
    const double seconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
    _window.Present();
    return {Outcome::Ran, seconds};
}

bool FrameStep::SavePng(const std::filesystem::path& file) {
    return _drawer->SavePng(file);
}

}  // namespace platform
