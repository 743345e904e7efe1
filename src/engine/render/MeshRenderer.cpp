/*
 * Enters each mesh renderer into its type's enabled set on enable and takes it out on disable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledSet.h"

namespace engine {

void MeshRenderer::OnEnable() {
    EnabledSet<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    EnabledSet<MeshRenderer>::Remove(this);
}

}  // namespace engine
