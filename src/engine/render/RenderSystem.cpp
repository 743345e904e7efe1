/*
 * Builds the frame's draw list from the enabled cameras and the registered overlays. BuildFrame
 * empties the list, then fills it in four passes, and later passes draw over earlier ones.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Shown when no camera is enabled: a blank frame rather than the last one.
const glm::vec4 NO_CAMERA_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : _engine(engine) {
    _engine.AddSystem(*this);
}

// Calls back into the engine, so the engine must outlive this object.
RenderSystem::~RenderSystem() {
    _engine.RemoveSystem(*this);
}

int RenderSystem::AddOverlay(Overlay draw, int order) {
    const int id = _nextOverlayId++;
    _overlays.push_back({id, order, std::move(draw)});
    // The list is kept sorted here, and the stable sort leaves overlays of equal order in the
    // sequence they were registered.
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const OverlayEntry& e) { return e.id == id; });
}

void RenderSystem::BuildFrame() {
    _list.Clear();
    _list.SetSize(Screen::Size());
    _list.SetClearColor(NO_CAMERA_COLOR);
    _worldTriangles = 0;

    // Sorting a local copy leaves the enabled set in its own order, which decides between cameras
    // of equal depth.
    std::vector<Camera*> cameras = EnabledSet<Camera>::Items();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Read once, so every camera of the frame is lit alike.
    const LightingSetup lighting = Light::Current();
    auto drawCameras = [&](bool afterUI) {
        for (const Camera* camera : cameras) {
            if (camera->renderAfterUI != afterUI) continue;
            _pass.Draw(*camera, lighting, _list);
            _worldTriangles += _pass.TriangleCount();
        }
    };
    // Copy: an overlay may register or remove overlays while drawing.
    const auto overlays = _overlays;
    // Each overlay falls into exactly one of the two calls: order 0 draws in the first,
    // SYSTEM_OVERLAY_ORDER and above in the second.
    auto drawOverlays = [&](bool system) {
        for (const OverlayEntry& overlay : overlays)
            if (overlay.draw && (overlay.order >= SYSTEM_OVERLAY_ORDER) == system) overlay.draw(_list);
    };
    drawCameras(false);
    drawOverlays(false);
    drawCameras(true);
    drawOverlays(true);
}

}  // namespace engine
