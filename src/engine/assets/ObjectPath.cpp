/*
 * Converts between objects and slash-separated paths. ObjectPathOf climbs the transform parents,
 * while FindObjectByPath descends one name at a time, with the children of each match as the next
 * candidates.
 */
#include "engine/assets/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string ObjectPathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

GameObject* FindObjectByPath(const std::vector<GameObject*>& roots, std::string_view path,
                             std::string& error) {
    std::vector<GameObject*> candidates = roots;
    GameObject* found = nullptr;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // For "A/B" this gives "A" and then, with no slash left, "B". An empty path, a doubled
        // slash or a trailing one gives an empty name, which is an error.
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        const std::string walked(path.substr(0, slash == std::string_view::npos ? path.size() : slash));
        if (name.empty()) {
            error = "path '" + std::string(path) + "' has an empty name";
            return nullptr;
        }
        found = nullptr;
        for (GameObject* candidate : candidates) {
            if (candidate->Name() != name) continue;
            // The scan goes on after a match to detect duplicates, since returning the first would
            // hide which sibling was meant.
            if (found) {
                error =
                    "path '" + std::string(path) + "' is ambiguous: more than one object '" + walked + "'";
                return nullptr;
            }
            found = candidate;
        }
        if (!found) {
            error = "no object '" + walked + "'";
            return nullptr;
        }
        if (slash == std::string_view::npos) return found;
        candidates.clear();
        for (Transform* child : found->GetTransform().Children())
            candidates.push_back(&child->GetGameObject());
        start = slash + 1;
    }
}

}  // namespace engine
