#pragma once
// Turns SDL mouse and touch events into the engine's pointer samples:
// screen pixels of the drawable with the origin at the bottom left.
//
//   platform::PointerTranslator pointers;
//   while (SDL_PollEvent(&event))
//       for (const auto& sample : pointers.Translate(event, window.Size(), window.DrawableSize()))
//           ui.Push(sample);
//
// One pointer at a time: the first finger down (touch) or the left mouse
// button. Other fingers, and the mouse while a finger is down (and the other
// way round), are ignored until it is released. SDL also reports every touch
// as a mouse event with `which == SDL_TOUCH_MOUSEID`; those are dropped so a
// touch is delivered once, as a touch. Mouse motion without a button gives
// hover moves (IsTouch false).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/PointerSample.h"

union SDL_Event;

namespace platform {

class PointerTranslator {
public:
    /// The samples `event` stands for (none for unrelated events). `windowSize`
    /// is in window coordinates (mouse events), `drawableSize` in pixels.
    std::vector<engine::PointerSample> Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                                 glm::ivec2 drawableSize);
    /// Releases a pointer that is down (an Up at its last position), for when
    /// the app loses focus mid-drag; nothing when none is down.
    std::vector<engine::PointerSample> Release();
    bool IsDown() const { return _owner != Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    Owner _owner = Owner::None;
    std::int64_t _finger = 0;  // SDL_FingerID of the tracked finger
    glm::vec2 _last{0.0f};
};

}  // namespace platform
