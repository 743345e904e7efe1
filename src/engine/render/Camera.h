#pragma once
// Perspective camera. It looks along its transform's forward axis (+z) with
// a left-handed view; screen points are pixels with the origin at the bottom
// left of the frame (Screen::Size()), exactly as the render pass draws.
//
//   Camera* camera = Camera::Main();                       // tagged "MainCamera"
//   glm::vec3 s = camera->WorldToScreenPoint(board.Position()); // x, y pixels; z depth
//   Ray ray = camera->ScreenPointToRay({s.x, s.y});
//
// Several cameras draw in order of `depth`; a camera with `renderAfterUI`
// draws after the UI (a preview model over a panel).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A half-line in world space; `direction` has length 1.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// In asset files: 0 SolidColor, 1 Nothing.
enum class CameraClearFlags { SolidColor, Nothing };

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Clip planes, world units along the view direction.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Drawing order among cameras: lower first.
    float depth = 0.0f;
    /// Viewport in fractions of the frame: x, y (bottom left), width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Fill of the viewport before drawing (with clearFlags SolidColor).
    glm::vec4 backgroundColor{0.56f, 0.78f, 0.93f, 1.0f};
    /// Bit mask of the object layers this camera draws.
    int cullingMask = -1;
    /// Draw after the UI instead of before it.
    bool renderAfterUI = false;

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();

    /// Viewport in pixels: x, y (bottom left), width, height.
    glm::vec4 PixelRect() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    /// x, y: pixels (origin bottom left); z: distance in front of the camera along
    /// its view direction, world units (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The point at screen (x, y) pixels and `screen.z` world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Ray from the near plane through the screen point (pixels).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    /// Pixels per world unit at `distance` in front of the camera.
    float PixelsPerUnitAt(float distance) const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("depth", depth);
        v.Field("rect", rect);
        v.Field("clearFlags", clearFlags);
        v.Field("backgroundColor", backgroundColor);
        v.Field("cullingMask", cullingMask);
        v.Field("renderAfterUI", renderAfterUI);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
