/*
 * Turns live object trees into JSON entries, descending from a root through its living children.
 * Entry hands each component's fields to a JsonFieldWriter built on this writer, which serves as
 * its ReferenceNamer; Name then words a reference by where its target lives. That choice depends
 * on _roots, so Write and WriteAll fill it before the first Entry call.
 */
#include "engine/assets/ObjectTreeWriter.h"

#include <algorithm>

#include "engine/assets/JsonValues.h"
#include "engine/assets/ObjectPath.h"

namespace engine {

using nlohmann::json;

json ObjectTreeWriter::Write(const GameObject& root) {
    _roots = {&root};
    return Entry(root);
}

json ObjectTreeWriter::WriteAll(const std::vector<const GameObject*>& roots) {
    // The whole list must be set before any entry is written, so that a field in the first tree
    // can refer to an object in a later one.
    _roots = roots;
    json entries = json::array();
    for (const GameObject* root : roots) entries.push_back(Entry(*root));
    return entries;
}

json ObjectTreeWriter::Entry(const GameObject& object) {
    const Transform& t = object.GetTransform();
    json entry = {
        {"name", object.Name()},
        {"layer", object.Layer()},
        {"tag", object.Tag()},
        {"active", object.ActiveSelf()},
        {"transform",
         {{"position", Vec3Json(t.LocalPosition())},
          {"rotation", EulerJson(t.LocalRotation())},
          {"scale", Vec3Json(t.LocalScale())}}},
    };
    json components = json::array();
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        JsonFieldWriter writer(*this);
        component->VisitFields(writer);
        components.push_back({{"type", component->TypeName()},
                              {"enabled", component->Enabled()},
                              {"fields", writer.Result()}});
    }
    entry["components"] = std::move(components);
    json children = json::array();
    for (const Transform* child : t.Children())
        if (child->GetGameObject().IsAlive()) children.push_back(Entry(child->GetGameObject()));
    entry["children"] = std::move(children);
    return entry;
}

json ObjectTreeWriter::Name(const Object& target) {
    const auto* object = dynamic_cast<const GameObject*>(&target);
    const auto* component = object ? nullptr : dynamic_cast<const Component*>(&target);
    if (component) object = &component->GetGameObject();
    if (!object) return {{"outside", "?"}};

    const GameObject* top = object;
    while (const Transform* parent = top->GetTransform().Parent()) top = &parent->GetGameObject();
    // The topmost ancestor decides the form: a written root gives "ref", a known template gives
    // "template", and anything else "outside". A target below a template's root also gets a "ref"
    // beside the template path.
    json name = json::object();
    if (std::find(_roots.begin(), _roots.end(), top) != _roots.end()) {
        name["ref"] = ObjectPathOf(*object);
    } else if (const std::string path = _templatePathOf ? _templatePathOf(*top) : ""; !path.empty()) {
        name["template"] = path;
        if (object != top) name["ref"] = ObjectPathOf(*object);
    } else {
        name["outside"] = ObjectPathOf(*object);
    }
    if (component) {
        name["component"] = component->TypeName();
        // Counts the components of the same type that stand before the target: the second
        // BoxCollider of an object gets index 1, while the first gets no "index" key.
        int index = 0;
        for (const auto& c : object->Components()) {
            if (c.get() == component) break;
            if (std::string_view(c->TypeName()) == component->TypeName()) ++index;
        }
        if (index > 0) name["index"] = index;
    }
    return name;
}

}  // namespace engine
