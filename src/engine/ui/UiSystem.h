#pragma once
// The UI's hook into the frame loop: pointer events in the input pass (frame
// step 3) and drawing as overlays of the render pass (step 7): the ordinary
// canvases after the world's cameras, the system tier (SystemOverlay.h) after
// everything, the cameras drawn after the UI included. The app creates one
// per engine and feeds it pointer samples.
//
//   engine::RenderSystem render(engine);
//   engine::UiSystem ui(engine, &render);            // input pass + UI overlay
//   ui.QueuePointer({PointerPhase::Down, {270, 480}});
//   if (auto centre = ui.ScreenCenterOf("NextButton")) { /* tap there */ }
//
// The screen size for pointer events is engine::Screen::Size(); drawing uses
// the draw list's size (they are the same frame). A press or hover on objects
// that are destroyed (a scene change) simply ends: their handlers are gone.

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/SystemOverlay.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class DrawList;
class RenderSystem;
class TextMeasurer;

class UiSystem final : public EngineSystem {
public:
    /// Adds itself to `engine`'s systems and, when `render` is given, draws
    /// the UI as its overlay; leaves both when destroyed (so it must go before
    /// the engine and the render system).
    explicit UiSystem(Engine& engine, RenderSystem* render = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Queues a pointer sample for the next input pass.
    void QueuePointer(const PointerSample& sample) { _pointer.Queue(sample); }
    PointerEventSystem& Pointer() { return _pointer; }

    /// Measures text for layout; null falls back to a TextMeasurer in the
    /// engine's services, then to estimates.
    void SetTextMeasurer(TextMeasurer* measurer) { _measurer = measurer; }
    TextMeasurer* GetTextMeasurer() const;
    /// Appends the UI (every tier) to `list` now.
    void Draw(DrawList& list) const;
    /// Appends the canvases of one tier to `list` now.
    void DrawTier(DrawList& list, UiTier tier) const;

    /// The first shown UI object of that name, in drawing order, or null.
    GameObject* FindElement(std::string_view name) const;
    /// Screen rectangle / centre of that object, pixels; nothing when no shown
    /// UI object has the name.
    std::optional<UiRect> ScreenRectOf(std::string_view name) const;
    std::optional<glm::vec2> ScreenCenterOf(std::string_view name) const;
    /// The topmost element taking pointer events at `point` (pixels), or null.
    GameObject* Raycast(const glm::vec2& point) const;
    /// A point of the 1080×1920 reference screen in pixels of the current
    /// screen (both axes scaled; origin bottom left).
    static glm::vec2 ReferenceToScreen(const glm::vec2& reference);

    void Input() override;

private:
    Engine& _engine;
    PointerEventSystem _pointer;
    RenderSystem* _render = nullptr;
    int _overlay = 0;
    int _systemOverlay = 0;
    TextMeasurer* _measurer = nullptr;
};

}  // namespace engine
