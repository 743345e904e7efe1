#include "engine/render/ScreenProjection.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

ScreenProjection::ScreenProjection(const Camera& camera)
    : _view(camera.ViewMatrix()), _projection(camera.ProjectionMatrix()), _pixels(camera.PixelRect()) {}

glm::vec3 ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
    // View and projection stay two products (not one combined matrix), so the
    // results are those of projecting one point at a time.
    const glm::vec4 view = _view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = _projection * view;
    if (std::abs(clip.w) < 1e-12f)
        return {_pixels.x + _pixels.z * 0.5f, _pixels.y + _pixels.w * 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {_pixels.x + (ndc.x * 0.5f + 0.5f) * _pixels.z, _pixels.y + (ndc.y * 0.5f + 0.5f) * _pixels.w,
            view.z};
}

}  // namespace engine
