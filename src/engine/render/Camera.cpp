/*
 * Turns a camera's settings and its object's transform into a pixel viewport, view and projection
 * matrices, and conversions between world space and screen pixels. Nothing is cached here: each
 * call recomputes from the current fields, transform and screen size. ScreenPointToRay inverts the
 * combined matrices and ScreenToWorldPoint walks along the ray it returns, while the opposite
 * direction is handed to ScreenProjection. Enabling and disabling keep the camera in the set that
 * Main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenProjection.h"

namespace engine {

void Camera::OnEnable() {
    EnabledSet<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledSet<Camera>::Remove(this);
}

Camera* Camera::Main() {
    // Items are in enabling order, so of several tagged cameras the earliest enabled wins;
    // disabling and re-enabling one moves it to the back.
    for (Camera* camera : EnabledSet<Camera>::Items())
        if (camera->GetGameObject().CompareTag(MAIN_CAMERA_TAG)) return camera;
    return nullptr;
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 size = Screen::Size();
    // Clamped fractions scale with the frame: (0.5, 0, 0.5, 1) on 540 by 960 pixels gives (270, 0,
    // 270, 960).
    const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    return {r.x * size.x, r.y * size.y, r.z * size.x, r.w * size.y};
}

float Camera::Aspect() const {
    const glm::vec4 pixels = PixelRect();
    return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    // The near plane must stay above zero and the far plane beyond it, or the depth terms would
    // divide by zero: near 0.3 with far 0.1 gives far 0.3003.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ScreenProjection(*this).WorldToScreenPoint(world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const float along = glm::dot(ray.direction, GetTransform().Forward());
    // A ray almost at right angles to the view axis gains no depth, so the division below would
    // blow up.
    if (along <= 1e-6f) return ray.origin;
    // The ray starts on the near plane; walk until the view depth is screen.z.
    return ray.origin + ray.direction * ((screen.z - std::max(nearClipPlane, 1e-4f)) / along);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec4 pixels = PixelRect();
    // Maps viewport pixels to -1..1: x = 135 in a viewport 540 wide from 0 gives -0.5. A viewport
    // without size uses its centre.
    const glm::vec2 ndc{pixels.z > 0 ? (screen.x - pixels.x) / pixels.z * 2.0f - 1.0f : 0.0f,
                        pixels.w > 0 ? (screen.y - pixels.y) / pixels.w * 2.0f - 1.0f : 0.0f};
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes in the _NO projection used above.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    const glm::vec3 direction = glm::vec3(farPoint) - glm::vec3(nearPoint);
    ray.direction = glm::length(direction) > 0.0f ? glm::normalize(direction) : GetTransform().Forward();
    return ray;
}

float Camera::PixelsPerUnitAt(float distance) const {
    if (distance <= 1e-6f) return 0.0f;
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    // The view is 2 * tan(fov / 2) * distance units high: 960 pixels, 60 degrees and distance 10
    // give about 83 pixels per unit.
    return PixelRect().w * 0.5f / (std::tan(fov * 0.5f) * distance);
}

}  // namespace engine
