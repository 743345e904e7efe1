#pragma once
// Directional light: shines along its transform's forward axis. The first
// enabled light lights the scene and also sets its ambient light, a soft sky
// colour for faces that point up blending to a ground colour for faces that
// point down. Without a light the render pass uses the same defaults as a
// light facing down and into the scene.
//
//   auto& sun = engine.CreateGameObject("Sun").AddComponent<Light>();
//   sun.GetTransform().SetEulerAngles({50, -30, 0});

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// What the flat shader needs from the scene's light, world space.
struct LightingSetup {
    /// Direction the light travels (unit length).
    glm::vec3 direction{0.0f, -0.766f, 0.643f};
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 0.75f;
    glm::vec3 ambientSky{0.62f, 0.64f, 0.7f};
    glm::vec3 ambientGround{0.42f, 0.4f, 0.42f};

    bool operator==(const LightingSetup&) const = default;

    /// Flat-shaded colour of a face with unit `normal` and base colour `albedo`, plus `emission`.
    glm::vec3 Shade(const glm::vec3& normal, const glm::vec3& albedo, const glm::vec3& emission) const;
};

class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    /// Multiplier of `color`.
    float intensity = 0.75f;
    glm::vec4 ambientSkyColor{0.62f, 0.64f, 0.7f, 1.0f};
    glm::vec4 ambientGroundColor{0.42f, 0.4f, 0.42f, 1.0f};

    /// The lighting of the scene: the first enabled light, or the defaults.
    static LightingSetup Current();

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("ambientSkyColor", ambientSkyColor);
        v.Field("ambientGroundColor", ambientGroundColor);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
