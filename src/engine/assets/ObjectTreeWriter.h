#pragma once
// Writes object trees as object entries of an asset file (the format of
// Assets.h), for dumps and debugging. References to objects of the written
// trees become {"ref": path}, references into a loaded template become
// {"template": path}; a reference to anything else is written as
// {"outside": path} (readable by people, not by the loader).
//
//   nlohmann::json entry = ObjectTreeWriter().Write(stageRoot);

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/JsonFieldWriter.h"
#include "engine/core/GameObject.h"

namespace engine {

class ObjectTreeWriter final : private ReferenceNamer {
public:
    /// The template path of a detached root that is a loaded template, or "".
    using TemplatePathOf = std::function<std::string(const GameObject& root)>;

    explicit ObjectTreeWriter(TemplatePathOf templatePathOf = {})
        : _templatePathOf(std::move(templatePathOf)) {}

    /// One object entry, with its children.
    nlohmann::json Write(const GameObject& root);
    /// An array of entries; references between the trees are written as paths.
    nlohmann::json WriteAll(const std::vector<const GameObject*>& roots);

private:
    nlohmann::json Entry(const GameObject& object);
    nlohmann::json Name(const Object& target) override;

    TemplatePathOf _templatePathOf;
    std::vector<const GameObject*> _roots;
};

}  // namespace engine
