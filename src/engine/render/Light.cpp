/*
 * Computes flat face colours from one directional light plus a sky-to-ground ambient blend.
 * Enabled lights register in a shared set, and Current copies the earliest enabled one into a
 * plain LightingSetup, whose Shade then needs no component.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/EnabledSet.h"

namespace engine {

namespace {
// Lambert with a little wrap-around, so faces turned slightly away from the
// light fall off softly instead of going flat dark.
constexpr float WRAP = 0.25f;
}  // namespace

glm::vec3 LightingSetup::Shade(const glm::vec3& normal, const glm::vec3& albedo,
                               const glm::vec3& emission) const {
    const float facing = glm::dot(normal, -direction);
    // Facing 1 gives 1, edge-on 0 gives 0.2, and light fades out at -0.25.
    const float diffuse = std::max(0.0f, (facing + WRAP) / (1.0f + WRAP));
    // Maps normal.y from -1..1 to a 0..1 blend weight.
    const glm::vec3 ambient = glm::mix(ambientGround, ambientSky, normal.y * 0.5f + 0.5f);
    const glm::vec3 lit = albedo * (ambient + color * (intensity * diffuse)) + emission;
    // Emission is added before clamping, so bright sums saturate at 1.
    return glm::clamp(lit, glm::vec3(0.0f), glm::vec3(1.0f));
}

void Light::OnEnable() {
    EnabledSet<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledSet<Light>::Remove(this);
}

LightingSetup Light::Current() {
    LightingSetup setup;
    const auto& lights = EnabledSet<Light>::Items();
    if (lights.empty()) return setup;
    const Light& light = *lights.front();
    setup.direction = glm::normalize(light.GetTransform().Forward());
    setup.color = glm::vec3(light.color);
    setup.intensity = light.intensity;
    setup.ambientSky = glm::vec3(light.ambientSkyColor);
    setup.ambientGround = glm::vec3(light.ambientGroundColor);
    return setup;
}

}  // namespace engine
