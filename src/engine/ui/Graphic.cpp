#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Outline.h"

namespace engine {

bool Graphic::Hit(const UiFrame& frame, const glm::vec2& screen) const { return frame.ScreenRect().Contains(screen); }

const Outline* Graphic::ActiveOutline() const {
    for (const Outline* outline : GetGameObject().GetComponents<Outline>())
        if (outline->Enabled()) return outline;
    return nullptr;
}

}  // namespace engine
