/*
 * Decides which canvases belong to the system tier and whether one of their elements covers the
 * whole screen. The Engine overload of IsModal collects the tier's roots and passes them to the
 * list overload, which does the test.
 */
#include "engine/ui/SystemOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
// A full-screen element may miss the screen's edge by rounding of its layout.
constexpr float EDGE_TOLERANCE = 0.5f;
}  // namespace

bool SystemOverlay::IsSystem(const Canvas& canvas) {
    return canvas.SortOrder() >= SYSTEM_SORT_ORDER;
}

bool SystemOverlay::InTier(int sortOrder, UiTier tier) {
    switch (tier) {
        case UiTier::All:
            return true;
        case UiTier::Normal:
            return sortOrder < SYSTEM_SORT_ORDER;
        case UiTier::System:
            return sortOrder >= SYSTEM_SORT_ORDER;
    }
    return true;
}

bool SystemOverlay::IsModal(const Engine& engine, const glm::vec2& screen) {
    return IsModal(UiLayout::RootCanvases(engine, UiTier::System), screen);
}

bool SystemOverlay::IsModal(const std::vector<Canvas*>& roots, const glm::vec2& screen) {
    bool modal = false;
    // Pulled in by half a pixel on each side: on a 1080 by 1920 screen an element must reach from
    // 0.5, 0.5 to 1079.5, 1919.5.
    const UiRect whole{{EDGE_TOLERANCE, EDGE_TOLERANCE}, screen - EDGE_TOLERANCE};
    for (Canvas* canvas : roots) {
        if (modal) break;
        if (!IsSystem(*canvas)) continue;
        UiLayout::WalkCanvas(*canvas, screen, [&](GameObject& object, const UiFrame& frame) {
            // The callback cannot end the walk, so it skips the remaining objects; otherwise a
            // later, smaller element would set modal back to false.
            if (modal) return;
            bool hasGraphic = false;
            for (const auto& component : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (graphic && graphic->IsAlive() && graphic->Enabled()) hasGraphic = true;
            }
            if (!hasGraphic) return;
            const UiRect rect = frame.ScreenRect();
            // A single element must hold both opposite corners; several that cover the screen only
            // together do not count.
            modal = rect.Contains(whole.Min) && rect.Contains(whole.Max);
        });
    }
    return modal;
}

}  // namespace engine
