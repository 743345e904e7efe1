#include "game/core/StageCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiLayout.h"
#include "game/core/Stage.h"
#include "game/core/StageManager.h"

namespace zorvell {

engine::UiRect StageCamera::FreeBand(const glm::vec2& screen) const {
    engine::UiRect band{{0.0f, 0.0f}, screen};
    // Hidden UI counts too (the skip button appears after a failure): the
    // view must not jump when a button shows.
    for (const auto& ref : _topUi) {
        const engine::GameObject* object = ref.Get();
        if (!object) continue;
        if (auto frame = engine::UiLayout::FrameOf(*object, screen))
            band.Max.y = std::min(band.Max.y, frame->ScreenRect().Min.y);
    }
    if (const engine::GameObject* banner = _bannerArea.Get())
        if (auto frame = engine::UiLayout::FrameOf(*banner, screen))
            band.Min.y = std::max(band.Min.y, frame->ScreenRect().Max.y);
    if (band.Max.y < band.Min.y) band.Max.y = band.Min.y;
    return band;
}

glm::vec3 StageCamera::FramingPosition(const PlayArea& area, float margin, const engine::UiRect& band,
                                       const glm::vec2& screen, float fieldOfView) {
    const glm::vec2 extent = glm::max(area.Size() + 2.0f * std::max(margin, 0.0f), glm::vec2(1e-3f));
    const glm::vec2 room = glm::max(band.Size(), glm::vec2(1.0f));
    // Pixels per world unit in the plane of the area.
    const float pixelsPerUnit = std::min(room.x / extent.x, room.y / extent.y);
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float distance = screen.y * 0.5f / (std::tan(fov * 0.5f) * pixelsPerUnit);
    // The screen centre sees the camera's x-y; shift it so the area's centre
    // lands on the band's centre.
    const glm::vec2 offset = (band.Center() - screen * 0.5f) / pixelsPerUnit;
    const glm::vec2 eye = area.Center() - offset;
    return {eye.x, eye.y, -distance};
}

void StageCamera::LateUpdate() {
    StageManager* manager = StageManager::Singleton.Get();
    Stage* stage = manager ? manager->CurrentStage() : nullptr;
    if (!stage) return;
    if (_framedStage.Get() != stage) {
        _framedStage = stage;
        _area = PlayAreaOf(*stage);
    }
    engine::Camera* camera = _camera.Get();
    if (!_area || !camera) return;
    const glm::vec2 screen = glm::vec2(engine::Screen::Size());
    const glm::vec3 position =
        FramingPosition(*_area, _margin, FreeBand(screen), screen, camera->fieldOfView);
    const glm::quat straight(1.0f, 0.0f, 0.0f, 0.0f);
    engine::Transform& t = camera->GetTransform();
    // Written only on a change, so a still camera leaves the pose stamps alone.
    if (t.Position() != position || t.Rotation() != straight) t.SetPositionAndRotation(position, straight);
}

}  // namespace zorvell
