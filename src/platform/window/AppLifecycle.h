#pragma once
// What SDL's window and app events mean for the frame loop: app pause and
// resume, minimised (the loop waits for events instead of running frames),
// quit, the fullscreen key (F11) and size changes.
//
//   platform::AppLifecycle life;
//   while (SDL_PollEvent(&event)) life.Handle(event);
//   if (auto paused = life.TakePauseChange()) engine.SetPaused(*paused);
//   if (life.Minimised()) SDL_WaitEvent(nullptr);
//
// The app counts as paused while its window is without focus, minimised or
// hidden, or the system has sent it to the background; it resumes when none
// of these holds. Only changes are reported, so losing focus and then being
// minimised pauses once.

#include <optional>

union SDL_Event;

namespace platform {

class AppLifecycle {
public:
    void Handle(const SDL_Event& event);

    bool Paused() const { return !_focused || _minimised || _background; }
    /// Minimised, hidden or in the background: nothing to draw.
    bool Minimised() const { return _minimised || _background; }
    bool QuitRequested() const { return _quit; }

    /// True (pause) or false (resume) when Paused() changed since the last call.
    std::optional<bool> TakePauseChange();
    /// True once per press of F11.
    bool TakeFullscreenToggle();
    /// True once after the window's size changed.
    bool TakeResized();

private:
    bool _focused = true;
    bool _minimised = false;
    bool _background = false;
    bool _quit = false;
    bool _reportedPaused = false;
    bool _fullscreenToggle = false;
    bool _resized = false;
};

}  // namespace platform
