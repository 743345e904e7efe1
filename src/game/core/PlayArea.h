#pragma once
// The play area of a stage: the part of the world a player must see to play
// it (walls, floor, door, every hazard of the opening frame). The camera
// frames it and the stage checker's random play swipes across it.
//
// A stage may author it (`Stage::PlayArea`, min x, min y, max x, max y in
// world units); otherwise it is the union of the x-y bounds of every active
// collider on the stage's object and below it, triggers included.
//
//   if (auto area = PlayAreaOf(stage)) camera.Frame(area->Min, area->Max);

#include <glm/glm.hpp>
#include <optional>

namespace zorvell {

class Stage;

/// An axis-aligned rectangle in the world's x-y plane, world units.
struct PlayArea {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    glm::vec2 Size() const { return Max - Min; }
};

/// The stage's authored play area, or the bounds of its colliders; nothing
/// when it has neither (a stage of no colliders).
std::optional<PlayArea> PlayAreaOf(const Stage& stage);

}  // namespace zorvell
