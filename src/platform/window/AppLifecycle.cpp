/*
 * Folds SDL events into a few flags that the frame loop reads afterwards. Handle only records
 * state, and the Take methods then report what is new since they were last asked. Several events
 * between two calls therefore merge into one answer.
 */
#include "platform/window/AppLifecycle.h"

#include <SDL.h>

#include <utility>

namespace platform {

void AppLifecycle::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        // The "will" and "did" events set the same flag, so getting one or both of them makes no
        // difference.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, which are skipped so that holding F11 does not toggle
            // again and again.
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) _fullscreenToggle = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

std::optional<bool> AppLifecycle::TakePauseChange() {
    // Compares states, not events: focus lost and regained between two calls leaves both sides
    // equal, and nothing is reported.
    if (Paused() == _reportedPaused) return std::nullopt;
    _reportedPaused = Paused();
    return _reportedPaused;
}

bool AppLifecycle::TakeFullscreenToggle() {
    return std::exchange(_fullscreenToggle, false);
}

bool AppLifecycle::TakeResized() {
    return std::exchange(_resized, false);
}

}  // namespace platform
