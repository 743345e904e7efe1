#pragma once
// Turns sprites into DrawList commands: built-in shapes become triangles
// (with a one-pixel soft edge on curved shapes so they do not look jagged),
// texture sprites become texture commands. All lengths are screen pixels.

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFrame.h"

namespace engine {

struct UiShape {
    /// Null draws a plain rectangle.
    const Sprite* sprite = nullptr;
    /// Where the whole sprite lies, screen pixels.
    UiRect rect;
    /// Corner radius in pixels (rounded sprites; already scaled to the screen).
    float radius = 0.0f;
    glm::vec4 color{1.0f};
    /// Only the part inside `clip` is drawn (image fill); the shape keeps its
    /// full outline, it is cut, not squeezed.
    bool clipped = false;
    UiRect clip;
};

class UiShapes {
public:
    /// Adds `shape` to `list`; nothing for an empty or fully transparent shape.
    static void Add(DrawList& list, const UiShape& shape);
    /// Corner radius in screen pixels of `sprite` on a rectangle of `size`
    /// local units shown at `lengthScale` pixels per unit.
    static float RadiusPixels(const Sprite* sprite, const glm::vec2& size, float lengthScale);
};

}  // namespace engine
