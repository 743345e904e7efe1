#pragma once
// What a pointer event tells its handler. Screen positions are pixels with
// the origin at the bottom left; the world position is where the pointer's
// ray from the main camera meets the plane of the element receiving the
// event (see PointerPlane.h).

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
    /// Screen position of the pointer for this event, pixels.
    glm::vec2 Position{0.0f};
    /// Screen position at the pointer's previous event (for a drag: the
    /// position of the previous drag, or of the down).
    glm::vec2 PreviousPosition{0.0f};
    /// Position - PreviousPosition.
    glm::vec2 Delta{0.0f};
    /// Screen position where the pointer went down.
    glm::vec2 PressPosition{0.0f};
    /// Where the pointer's ray meets the receiver's plane, world units.
    glm::vec3 WorldPosition{0.0f};
    /// False when there is no main camera or its ray runs parallel to the plane
    /// (WorldPosition is then zero).
    bool HasWorldPosition = false;
    /// True while the pointer is pressed.
    bool Pressed = false;
    /// True for a touch, false for a mouse.
    bool IsTouch = true;
    /// The topmost element under the pointer now (may be absent).
    Ref<GameObject> Hit;
    /// The object that received the down of the current press (may be absent).
    Ref<GameObject> PressTarget;
};

}  // namespace engine
