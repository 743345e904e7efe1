/*
 * Draws by walking the shown UI objects and letting each live, enabled Graphic among their
 * components append itself to the list. The list's size serves as the screen size, so the frames
 * come out in the list's own pixels.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void UiRenderer::Draw(const Engine& engine, DrawList& list, TextMeasurer* measurer, UiTier tier) {
    UiDrawContext context{list, measurer};
    const glm::vec2 screen = glm::vec2(list.Size());
    UiLayout::Walk(
        engine, screen,
        [&](GameObject& object, const UiFrame& frame) {
            for (const auto& component : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (graphic && graphic->IsAlive() && graphic->Enabled()) graphic->Draw(context, frame);
            }
        },
        tier);
}

}  // namespace engine
