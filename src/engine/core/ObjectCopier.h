#pragma once
// Deep copy of an object tree for Instantiate: poses, names, layers, tags,
// flags and every authored field, with references into the copied tree
// remapped to the copy and references outside it kept. The copy is detached
// and has had no life-cycle call yet.

#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

class ObjectCopier {
public:
    /// Builds the detached copy of `original` and its children.
    std::unique_ptr<GameObject> Copy(const GameObject& original);

private:
    std::unique_ptr<GameObject> CopyStructure(const GameObject& original);
    void CopyFields(const GameObject& original, GameObject& copy);

    std::unordered_map<const Object*, Object*> _remap;
};

}  // namespace engine
