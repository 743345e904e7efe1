/*
 * Tracks which device holds the pointer and lets only that device's presses and lifts through. A
 * press claims ownership when nobody has it, and the matching lift gives it back, so a second Down
 * cannot come before the first pointer has been lifted. Positions are converted to drawable pixels
 * on the way out, and the latest one is kept so that Release can end a drag without an event to
 * take a position from.
 */
#include "platform/input/PointerTranslator.h"

#include <SDL.h>

namespace platform {

namespace {

using engine::PointerPhase;
using engine::PointerSample;

// Mouse events are in window coordinates with y down; samples are drawable
// pixels with y up. A mouse position names a pixel: use its centre.
glm::vec2 FromMouse(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
    // Window units and pixels differ on high-density displays. The divisor is at least 1, so a
    // window of zero size does not divide by zero.
    const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(glm::max(window, glm::ivec2(1)));
    // In a 540x960 window with a 1080x1920 drawable the scale is 2, so the top left position (0,
    // 0) becomes (1, 1919).
    return {(static_cast<float>(x) + 0.5f) * scale.x, (static_cast<float>(window.y - y) - 0.5f) * scale.y};
}

// Finger positions are fractions of the window, y down.
glm::vec2 FromFinger(float x, float y, glm::ivec2 drawable) {
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

std::vector<PointerSample> PointerTranslator::Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                                        glm::ivec2 drawableSize) {
    std::vector<PointerSample> samples;
    auto emit = [&](PointerPhase kind, glm::vec2 at, bool touch) {
        _last = at;
        samples.push_back(PointerSample{kind, at, touch});
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (_owner != Owner::None) break;
            _owner = Owner::Mouse;
            emit(PointerPhase::Down, FromMouse(event.button.x, event.button.y, windowSize, drawableSize),
                 false);
            break;
        case SDL_MOUSEMOTION:
            // Motion also passes when there is no owner, which is the hover case.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _owner == Owner::Finger) break;
            emit(PointerPhase::Move, FromMouse(event.motion.x, event.motion.y, windowSize, drawableSize),
                 false);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (_owner != Owner::Mouse) break;
            _owner = Owner::None;
            emit(PointerPhase::Up, FromMouse(event.button.x, event.button.y, windowSize, drawableSize),
                 false);
            break;
        case SDL_FINGERDOWN:
            if (_owner != Owner::None) break;
            _owner = Owner::Finger;
            _finger = event.tfinger.fingerId;
            emit(PointerPhase::Down, FromFinger(event.tfinger.x, event.tfinger.y, drawableSize), true);
            break;
        case SDL_FINGERMOTION:
            if (_owner != Owner::Finger || event.tfinger.fingerId != _finger) break;
            emit(PointerPhase::Move, FromFinger(event.tfinger.x, event.tfinger.y, drawableSize), true);
            break;
        case SDL_FINGERUP:
            if (_owner != Owner::Finger || event.tfinger.fingerId != _finger) break;
            _owner = Owner::None;
            emit(PointerPhase::Up, FromFinger(event.tfinger.x, event.tfinger.y, drawableSize), true);
            break;
        default:
            break;
    }
    return samples;
}

std::vector<PointerSample> PointerTranslator::Release() {
    if (_owner == Owner::None) return {};
    const bool touch = _owner == Owner::Finger;
    // With ownership cleared, the real lift arriving later fails its owner check, so no second Up
    // is sent.
    _owner = Owner::None;
    return {PointerSample{PointerPhase::Up, _last, touch}};
}

}  // namespace platform
