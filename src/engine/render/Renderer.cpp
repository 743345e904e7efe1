/*
 * Manages a renderer's material slots and its private copies of them. _ownInstance runs parallel
 * to materials and marks the slots that already hold a copy; the setters clear those marks, and
 * InstanceSlot makes a copy when one is first asked for.
 */
#include "engine/render/Renderer.h"

namespace engine {

Material* Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front().Get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.resize(1);
    // The name has to be read before the pointer is moved away on the next line.
    const std::string name = material ? material->Name() : "";
    materials.front().Set(std::move(material), name);
    // Without this reset, GetMaterial would take the new shared material for a private copy and
    // hand it out for editing.
    if (!_ownInstance.empty()) _ownInstance.front() = false;
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> list;
    for (const auto& slot : materials) list.push_back(slot.Get());
    return list;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials.clear();
    for (auto& material : list) {
        const std::string name = material ? material->Name() : "";
        materials.emplace_back(std::move(material), name);
    }
    _ownInstance.assign(materials.size(), false);
}

// The index must be below materials.size(). Later calls return the same copy until the slot is set
// anew.
Material& Renderer::InstanceSlot(std::size_t index) {
    if (_ownInstance.size() < materials.size()) _ownInstance.resize(materials.size(), false);
    AssetRef<Material>& slot = materials[index];
    if (!_ownInstance[index] || !slot) {
        std::shared_ptr<Material> instance =
            slot ? slot->CreateInstance() : std::make_shared<Material>("Default-Material (Instance)");
        const std::string path = slot.Path();  // the instance still reads as the authored asset
        slot.Set(std::move(instance), path);
        _ownInstance[index] = true;
    }
    return *slot.Get();
}

Material& Renderer::GetMaterial() {
    if (materials.empty()) materials.resize(1);
    return InstanceSlot(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> list;
    for (std::size_t i = 0; i < materials.size(); ++i) list.push_back(&InstanceSlot(i));
    return list;
}

const Material* Renderer::MaterialForPart(std::size_t index) const {
    if (materials.empty()) return nullptr;
    // With two slots, index 5 gives slot 1. The empty test above must come first, because size() -
    // 1 would wrap around at zero.
    return materials[std::min(index, materials.size() - 1)].Get();
}

}  // namespace engine
