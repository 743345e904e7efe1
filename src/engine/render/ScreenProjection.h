#pragma once
// ScreenProjection: a camera's world-to-screen mapping taken once (view and
// projection matrices and the viewport in pixels), for projecting many points
// in one go. Gives exactly Camera::WorldToScreenPoint's results while the
// camera, its transform and the screen size stay as they were when it was made.
//
//   const engine::ScreenProjection projection(camera);
//   for (...) glm::vec3 s = projection.WorldToScreenPoint(end);   // x, y pixels; z depth

#include <glm/glm.hpp>

namespace engine {

class Camera;

class ScreenProjection {
public:
    explicit ScreenProjection(const Camera& camera);

    /// x, y: pixels (origin bottom left); z: distance in front of the camera along
    /// its view direction, world units (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    glm::mat4 _view;
    glm::mat4 _projection;
    glm::vec4 _pixels;  // viewport: x, y, width, height
};

}  // namespace engine
