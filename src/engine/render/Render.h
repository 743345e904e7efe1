#pragma once
// Rendering and animation: cameras, lights, primitive meshes with materials,
// particles, trails and animation state machines, drawn as flat-shaded
// low-poly triangles into a DrawList that platform/ puts on screen.
//
// Set-up, once per run:
//   engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
//   engine::RenderSystem render(engine);      // the frame loop's render pass
// Each frame the platform draws `render.GetDrawList()` (platform::SdlDrawer).
//
// A scene needs a Camera (tag the game's one "MainCamera"), usually a Light,
// and MeshRenderers with materials from assets/materials. Characters carry an
// Animator whose states play clips from assets/animations on their limbs.
// Screen points are pixels with the origin at the bottom left.

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

/// Registers Camera, Light, MeshRenderer, Animator, ParticleSystem and TrailRenderer.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
