/*
 * Supplies the rectangular hit test graphics get unless they override it, and the outline lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Outline.h"

namespace engine {

bool Graphic::Hit(const UiFrame& frame, const glm::vec2& screen) const {
    return frame.ScreenRect().Contains(screen);
}

const Outline* Graphic::ActiveOutline() const {
    for (const auto& component : GetGameObject().Components()) {
        const auto* outline = dynamic_cast<const Outline*>(component.get());
        // Disabled outlines are skipped, so the first enabled one in component order wins.
        if (outline && outline->IsAlive() && outline->Enabled()) return outline;
    }
    return nullptr;
}

}  // namespace engine
