#pragma once
// One frame of the game in a window, the same for the desktop's window loop
// and the browser's main loop: the window's events (pointer samples to the
// UI; pause while the window is without focus, minimised or the page hidden;
// F11; close), the engine's frame, the draw list drawn and shown.
//
//   platform::FrameStep step(window, engine, ui, render, {});
//   for (;;) {
//       auto done = step.Run({.AfterFrame = [&] { run.AfterFrame(); },
//                             .BeforePresent = [&] { step.SavePng("x.png"); }});
//       if (done.Kind == platform::FrameStep::Outcome::Closed) break;
//   }
//
// Frame times are real (the engine caps a frame's delta at 1/3 s) unless
// `FixedDelta` is set, when every frame advances the game by that much, so
// a run gives the same result at any frame rate. While minimised or hidden
// no frame runs; the desktop waits in SDL_WaitEvent then (`WaitWhileHidden`),
// the browser, which owns the loop, simply calls again on its next frame. On
// return the first real delta is long and capped, so the game does not
// fast-forward.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/input/PointerTranslator.h"
#include "platform/window/AppLifecycle.h"

namespace engine {
class Engine;
class RenderSystem;
class UiSystem;
}  // namespace engine

namespace platform {

class SdlDrawer;
class Window;

class FrameStep {
public:
    struct Options {
        /// Game seconds per frame; empty: the real time since the last frame.
        std::optional<float> FixedDelta;
        /// Block in the window system's event wait while minimised (the
        /// desktop); false returns at once (the browser).
        bool WaitWhileHidden = true;
    };
    struct Hooks {
        /// After the engine's frame, before drawing.
        std::function<void()> AfterFrame;
        /// After drawing, before the frame is shown (screenshots).
        std::function<void()> BeforePresent;
    };
    enum class Outcome {
        /// A frame ran and was shown.
        Ran,
        /// Minimised or hidden: events taken, no frame.
        Idle,
        /// The window was closed or a stop signal came.
        Closed,
    };
    struct Result {
        Outcome Kind = Outcome::Idle;
        /// Wall seconds the frame took (0 unless it ran).
        double FrameSeconds = 0.0;
    };

    /// Draws `render`'s draw list in `window`, measures the UI's text with
    /// the same fonts; all must outlive the step.
    FrameStep(Window& window, engine::Engine& engine, engine::UiSystem& ui, engine::RenderSystem& render,
              Options options);
    ~FrameStep();
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;

    /// Takes the pending events and, unless minimised or closed, runs and shows one frame.
    Result Run(const Hooks& hooks);
    /// Writes what was drawn last as a PNG; false (logged) on failure.
    bool SavePng(const std::filesystem::path& file);
    bool Paused() const { return _life.Paused(); }

private:
    using Clock = std::chrono::steady_clock;
    void Handle(const union SDL_Event& event);
    void ApplyLifecycle();

    Window& _window;
    engine::Engine& _engine;
    engine::UiSystem& _ui;
    engine::RenderSystem& _render;
    Options _options;
    std::unique_ptr<SdlDrawer> _drawer;
    PointerTranslator _pointers;
    AppLifecycle _life;
    Clock::time_point _last;
};

}  // namespace platform
