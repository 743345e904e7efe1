/*
 * Connects the UI to the engine and, when there is one, to the render system, where it registers
 * one overlay for the normal tier and one for the system tier. Drawing goes through UiRenderer and
 * name look-ups through UiLayout. Look-ups, raycasts and pointer input all use the current Screen
 * size, so their results are in the same pixels.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

glm::vec2 ScreenSize() {
    return glm::vec2(Screen::Size());
}

}  // namespace

UiSystem::UiSystem(Engine& engine, RenderSystem* render) : _engine(engine), _render(render) {
    _engine.AddSystem(*this);
    // Without a render system no overlays exist, but look-ups and input still work.
    if (!_render) return;
    _overlay = _render->AddOverlay([this](DrawList& list) { DrawTier(list, UiTier::Normal); });
    _systemOverlay = _render->AddOverlay([this](DrawList& list) { DrawTier(list, UiTier::System); },
                                         RenderSystem::SYSTEM_OVERLAY_ORDER);
}

UiSystem::~UiSystem() {
    if (_render) {
        // The overlay callbacks capture this object, so they must not outlive it.
        _render->RemoveOverlay(_overlay);
        _render->RemoveOverlay(_systemOverlay);
    }
    _engine.RemoveSystem(*this);
}

TextMeasurer* UiSystem::GetTextMeasurer() const {
    // A measurer set on this system takes precedence over the engine's service.
    return _measurer ? _measurer : _engine.GetServices().Get<TextMeasurer>();
}

void UiSystem::Draw(DrawList& list) const {
    UiRenderer::Draw(_engine, list, GetTextMeasurer());
}

void UiSystem::DrawTier(DrawList& list, UiTier tier) const {
    UiRenderer::Draw(_engine, list, GetTextMeasurer(), tier);
}

GameObject* UiSystem::FindElement(std::string_view name) const {
    GameObject* found = nullptr;
    UiLayout::Walk(_engine, ScreenSize(), [&](GameObject& object, const UiFrame&) {
        // The walk can't be stopped early, so the test on found keeps the first match in drawing
        // order. Hidden objects are not visited and therefore not found.
        if (!found && object.Name() == name) found = &object;
    });
    return found;
}

std::optional<UiRect> UiSystem::ScreenRectOf(std::string_view name) const {
    const GameObject* object = FindElement(name);
    if (!object) return std::nullopt;
    const auto frame = UiLayout::FrameOf(*object, ScreenSize());
    if (!frame) return std::nullopt;
    return frame->ScreenRect();
}

std::optional<glm::vec2> UiSystem::ScreenCenterOf(std::string_view name) const {
    const auto rect = ScreenRectOf(name);
    if (!rect) return std::nullopt;
    return rect->Center();
}

GameObject* UiSystem::Raycast(const glm::vec2& point) const {
    return PointerEventSystem::Raycast(_engine, ScreenSize(), point);
}

glm::vec2 UiSystem::ReferenceToScreen(const glm::vec2& reference) {
    // Each axis scales on its own, so the middle of the reference area lands in the middle of the
    // screen whatever its aspect ratio.
    return reference * ScreenSize() / glm::vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
}

void UiSystem::Input() {
    _pointer.Process(_engine, ScreenSize());
}

}  // namespace engine
