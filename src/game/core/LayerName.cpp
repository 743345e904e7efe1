/*
 * Translates a layer number into its project name with a switch over the LayerNo constants, so a
 * new layer needs a number there, a name in LayerName and a case here.
 */
#include "game/core/LayerName.h"

#include "game/core/LayerNo.h"

namespace zorvell {

std::string_view LayerNameOf(int layer) {
    // clang-format off
    switch (layer) {
        case LayerNo::DEFAULT: return LayerName::DEFAULT;
        case LayerNo::TRANSPARENT_FX: return LayerName::TRANSPARENT_FX;
        case LayerNo::IGNORE_RAYCAST: return LayerName::IGNORE_RAYCAST;
        case LayerNo::WATER: return LayerName::WATER;
        case LayerNo::UI: return LayerName::UI;
        case LayerNo::LOCK: return LayerName::LOCK;
        case LayerNo::BOARD: return LayerName::BOARD;
        case LayerNo::BG: return LayerName::BG;
        case LayerNo::DRAWABLE: return LayerName::DRAWABLE;
        case LayerNo::MECHA: return LayerName::MECHA;
        case LayerNo::PLAYER: return LayerName::PLAYER;
        case LayerNo::DEAD_AREA: return LayerName::DEAD_AREA;
        case LayerNo::ANIMAL: return LayerName::ANIMAL;
        case LayerNo::DIED: return LayerName::DIED;
        case LayerNo::DOOR: return LayerName::DOOR;
        case LayerNo::GIMMIC: return LayerName::GIMMIC;
        case LayerNo::AGENT: return LayerName::AGENT;
        // Gaps such as 3 or 20 and numbers outside 0 to 31 end here. Like the names, this result
        // views a string literal, so callers may keep it without copying.
        default: return "";
    }
    // clang-format on
}

}  // namespace zorvell
