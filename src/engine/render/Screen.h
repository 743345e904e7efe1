#pragma once
// Size of the frame being drawn, in pixels. The platform sets it from the
// window (or the screenshot surface); cameras and the UI read it.
//
//   engine::Screen::SetSize({540, 960});
//   float aspect = engine::Screen::Aspect();

#include <glm/glm.hpp>

namespace engine {

class Screen {
public:
    /// Width and height in pixels (540×960 until the platform says otherwise).
    static glm::ivec2 Size();
    /// Sets the frame size; sizes below 1 pixel are raised to 1.
    static void SetSize(glm::ivec2 size);
    static int Width() { return Size().x; }
    static int Height() { return Size().y; }
    /// Width over height.
    static float Aspect();
};

}  // namespace engine
