#pragma once
// The system overlay tier: root canvases whose sort order is at or above
// SYSTEM_SORT_ORDER hold what the platform puts over the whole game (ads,
// dialogs). They draw after everything else, the cameras drawn after the UI
// included, and take pointer input first:
//   - a pointer hits the topmost element of the system tier under it, if any;
//   - otherwise, while a shown system element covers the whole screen (a
//     full-screen ad), it is modal: nothing below receives pointer events;
//   - otherwise the ordinary canvases are hit as usual.
//
//   canvas.SetSortOrder(engine::SystemOverlay::SYSTEM_SORT_ORDER);
//   render.AddOverlay([&](DrawList& l) { ui.DrawTier(l, UiTier::System); },
//                     RenderSystem::SYSTEM_OVERLAY_ORDER);

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class Engine;

/// Which root canvases a walk over the UI visits.
enum class UiTier {
    /// Every root canvas.
    All,
    /// Root canvases below the system sort order.
    Normal,
    /// Root canvases at or above it.
    System,
};

class SystemOverlay {
public:
    /// Lowest sort order of the system tier.
    static constexpr int SYSTEM_SORT_ORDER = 30000;

    /// True for a canvas of the system tier.
    static bool IsSystem(const Canvas& canvas);
    /// True when a root canvas with `sortOrder` belongs to `tier`.
    static bool InTier(int sortOrder, UiTier tier);
    /// True while a shown element of the system tier with a graphic covers
    /// the whole screen of `screen` pixels.
    static bool IsModal(const Engine& engine, const glm::vec2& screen);
    /// The same over the given root canvases (the ordinary ones are skipped).
    static bool IsModal(const std::vector<Canvas*>& roots, const glm::vec2& screen);
};

}  // namespace engine
