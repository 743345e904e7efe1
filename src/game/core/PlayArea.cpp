/*
 * Picks the stage's authored rectangle if its width and height are both positive, and otherwise
 * merges the bounds of the enabled colliders that report any.
 */
#include "game/core/PlayArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Stage.h"

namespace zorvell {

std::optional<PlayArea> PlayAreaOf(const Stage& stage) {
    const glm::vec4& authored = stage.PlayArea;
    if (authored.z > authored.x && authored.w > authored.y) {
        return zorvell::PlayArea{{authored.x, authored.y}, {authored.z, authored.w}};
    }
    std::optional<zorvell::PlayArea> area;
    for (const engine::Collider* collider :
         stage.GetGameObject().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->Enabled()) continue;
        glm::vec2 min, max;
        if (!collider->WorldBounds(min, max)) continue;
        // The first usable collider starts the box; growing from a zero rectangle instead would
        // pull the world origin into the area.
        if (area) {
            area->Min = glm::min(area->Min, min);
            area->Max = glm::max(area->Max, max);
        } else {
            area = zorvell::PlayArea{min, max};
        }
    }
    return area;
}

}  // namespace zorvell
