#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    // Objects go before the per-scene state (a physics world) they may refer to.
    _roots.clear();
    _extensions.clear();
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots)
        if (root->IsAlive()) roots.push_back(root.get());
    return roots;
}

}  // namespace engine
