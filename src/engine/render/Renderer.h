#pragma once
// Base of the components that draw a mesh with materials.
//
// A renderer holds a list of materials, one per part of its mesh; the first is
// its main one. Until code asks for its own instances it uses the shared
// materials (assets), so a change to a shared material shows on every object
// that uses it:
//   renderer.SharedMaterial()->SetColor(red);   // every user turns red
//   renderer.GetMaterial().SetColor(red);       // only this renderer (own copy of the first)
//   for (Material* m : renderer.GetMaterials()) // own copies of all of them
//       m->SetColor("_EmissionColor", glow);

#include <memory>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    /// The first material as it is now (shared, or this renderer's instance once made); null when none.
    Material* SharedMaterial() const;
    /// Replaces the first material (the list grows to one entry when empty).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Every material slot as it is now (null entries for unset slots).
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::size_t MaterialCount() const { return materials.size(); }

    /// This renderer's own instance of the first material, made on first call
    /// from the shared one (a white material when the slot is empty).
    Material& GetMaterial();
    /// Own instances of every material, made on first call per slot.
    std::vector<Material*> GetMaterials();

    /// Material of mesh part `index` (the last slot serves parts beyond the list); null when none.
    const Material* MaterialForPart(std::size_t index) const;

    /// Authored material slots (asset paths under assets/materials).
    std::vector<AssetRef<Material>> materials;

    void VisitFields(FieldVisitor& v) override { v.Field("materials", materials); }

private:
    Material& InstanceSlot(std::size_t index);

    // Slots whose material this renderer made for itself (runtime only, never copied).
    std::vector<bool> _ownInstance;
};

}  // namespace engine
