/*
 * Adds the render module's component types to the registry passed in; a new type needs its own
 * line.
 */
#include "engine/render/Render.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
    registry.Register<Animator>();
    registry.Register<ParticleSystem>();
    registry.Register<TrailRenderer>();
}

}  // namespace engine
