#pragma once
// The render pass of the frame loop: fills one DrawList per frame from the
// loaded scenes' cameras, mesh renderers, particles and trails, then lets the
// overlays (the UI) draw on top. platform/ draws the list.
//
//   engine::RenderSystem render(engine);          // joins the frame loop
//   int ui = render.AddOverlay([&](DrawList& list) { canvas.Draw(list); });
//   engine.Frame(1.0f / 60.0f);
//   drawer.Draw(render.GetDrawList());
//
// Order within a frame: cameras by `depth` (lower first, then in the order
// they were enabled), the overlays by `order` (then registration), the
// cameras marked `renderAfterUI`, and last the overlays at or above
// SYSTEM_OVERLAY_ORDER (the UI's system tier). The list has the size of Screen::Size().

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"

namespace engine {

class RenderSystem final : public EngineSystem {
public:
    using Overlay = std::function<void(DrawList&)>;

    /// Adds itself to `engine`'s frame loop; leaves it when destroyed.
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Frame step 7: rebuilds the draw list, unless building is switched off.
    void Render() override {
        if (_building) BuildFrame();
    }
    void BuildFrame();

    /// Whether the render pass builds the draw list (default true). A headless
    /// run that draws nothing switches it off; nothing in the game reads the
    /// list, so a run plays the same either way, only faster.
    void SetBuilding(bool building) { _building = building; }
    bool Building() const { return _building; }

    /// The list of the last frame.
    const DrawList& GetDrawList() const { return _list; }
    DrawList& GetDrawList() { return _list; }

    /// Overlays from this order on draw after the cameras marked `renderAfterUI`.
    static constexpr int SYSTEM_OVERLAY_ORDER = 1 << 20;

    /// Registers something drawn after the world (the UI); returns its id.
    int AddOverlay(Overlay draw, int order = 0);
    void RemoveOverlay(int id);

    /// World triangles of the last frame, all cameras together.
    std::size_t WorldTriangleCount() const { return _worldTriangles; }

private:
    struct OverlayEntry {
        int id = 0;
        int order = 0;
        Overlay draw;
    };

    Engine& _engine;
    DrawList _list;
    WorldPass _pass;
    std::vector<OverlayEntry> _overlays;
    int _nextOverlayId = 1;
    std::size_t _worldTriangles = 0;
    bool _building = true;
};

}  // namespace engine
