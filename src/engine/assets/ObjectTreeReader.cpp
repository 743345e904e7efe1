/*
 * Builds detached object trees from parsed JSON in two passes. ReadObject walks the entries
 * recursively, creates each object or copies it from a template, and applies its transform,
 * components and children, but only queues component fields in _pending. ReadAllFields visits that
 * queue once the trees are complete, because a field may refer to an object that comes later in
 * the file. Problems go to _errors and reading carries on, yet a single error makes ReadTree or
 * ReadTrees return nothing. The queue points into the JSON, so that must stay alive and unchanged
 * until the call returns.
 */
#include "engine/assets/ObjectTreeReader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectCopier.h"

namespace engine {

namespace {

using nlohmann::json;

// Keys accepted in each kind of JSON object. A key outside its list is reported as an error, so a
// misspelt one does not go unnoticed.
constexpr std::array<std::string_view, 9> OBJECT_KEYS = {
    "name", "template", "layer", "tag", "active", "transform", "components", "children", "overrides"};
// Has no "name", "template" or "overrides": an override edits an object that the copy already
// contains and cannot rename or replace it.
constexpr std::array<std::string_view, 7> OVERRIDE_KEYS = {"path",      "layer",      "tag",     "active",
                                                           "transform", "components", "children"};
constexpr std::array<std::string_view, 3> TRANSFORM_KEYS = {"position", "rotation", "scale"};
constexpr std::array<std::string_view, 3> COMPONENT_KEYS = {"type", "enabled", "fields"};
constexpr std::array<std::string_view, 4> REFERENCE_KEYS = {"ref", "template", "component", "index"};

// Returns the first key outside `allowed`, or null when there is none. The pointer refers to the
// key stored in `object`, so it must not outlive that value.
template <std::size_t N>
const std::string* UnknownKey(const json& object, const std::array<std::string_view, N>& allowed) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return &key;
    return nullptr;
}

// Unlike UnknownKey, goes through the whole object and adds an error for each key not allowed, so
// one load shows them together.
template <std::size_t N>
void ReportUnknownKeys(const json& object, const std::array<std::string_view, N>& allowed, LoadErrors& errors,
                       const std::string& path, const char* what) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            errors.AtObject(path, std::string("unknown key '") + key + "' in " + what);
}

// Resolves reference values against the roots of the file being read, or
// against a template's tree for {"template": ...}. A value is read in three
// steps: its keys (ParseReference), the object it names (FindBase), then the
// object or component the field takes (PickComponent or PickAny).
class FileReferences final : public ReferenceResolver {
public:
    // `templates` may be null; a reference with "template" then fails with an error, while plain
    // "ref" paths still work.
    FileReferences(std::vector<GameObject*> roots, TemplateSource* templates)
        : _roots(std::move(roots)), _templates(templates) {}

    // The slot is assigned only after all steps have succeeded, so a failed reference does not
    // touch it. JSON null is a valid value and assigns a null target.
    bool Resolve(const json& value, RefSlot& slot, std::string& error) override {
        if (value.is_null()) {
            slot.Assign(nullptr);
            return true;
        }
        Reference reference;
        if (!ParseReference(value, reference, error)) return false;
        Base base;
        if (!FindBase(reference, base, error)) return false;
        Object* target = nullptr;
        // With "component" the file names the type and the slot merely checks it; without it, the
        // slot's own type decides what is picked from the base.
        const bool found = reference.component ? PickComponent(reference, base, slot, target, error)
                                               : PickAny(reference, base, slot, target, error);
        if (!found) return false;
        slot.Assign(target);
        return true;
    }

private:
    /// The keys of a reference value; null where absent.
    struct Reference {
        // These point into the value passed to Resolve and are used only during that call.
        const json* ref = nullptr;
        const json* templ = nullptr;
        const json* component = nullptr;
        const json* index = nullptr;
    };
    /// The object a reference names, and how an error names it.
    struct Base {
        GameObject* object = nullptr;
        std::string name;
    };

    static bool ParseReference(const json& value, Reference& reference, std::string& error) {
        if (!value.is_object()) {
            error = "expected a reference {\"ref\": \"path\"}, {\"template\": \"path\"} or null, got " +
                    DescribeJson(value);
            return false;
        }
        // Stops at the first unknown key, since `error` holds a single reason.
        if (const std::string* key = UnknownKey(value, REFERENCE_KEYS)) {
            error = "unknown key '" + *key + "' in reference";
            return false;
        }
        reference = {Find(value, "ref"), Find(value, "template"), Find(value, "component"),
                     Find(value, "index")};
        // Having both is allowed: "ref" is then looked up inside the template instead of the file.
        // "index" is checked later, by the Pick methods.
        if (!reference.ref && !reference.templ) {
            error = "a reference needs \"ref\" or \"template\"";
            return false;
        }
        if ((reference.ref && !reference.ref->is_string()) ||
            (reference.templ && !reference.templ->is_string()) ||
            (reference.component && !reference.component->is_string())) {
            error = "\"ref\", \"template\" and \"component\" take strings";
            return false;
        }
        return true;
    }

    /// The template's root for "template", then the object at "ref" below the roots.
    bool FindBase(const Reference& reference, Base& base, std::string& error) {
        // Starts from the file's own roots; a "template" key replaces them with the template's
        // single root.
        std::vector<GameObject*> roots = _roots;
        std::string place;  // "" for this file
        if (reference.templ) {
            const std::string path = reference.templ->get<std::string>();
            place = "template '" + path + "'";
            std::string reason;
            const GameObject* root = _templates ? _templates->FindTemplate(path, reason) : nullptr;
            if (!root) {
                error = place + ": " + (_templates ? reason : "templates cannot be referenced here");
                return false;
            }
            // The cast is needed because slots and path lookup take non-const objects. The
            // reference ends up pointing into the template's own tree and not into a copy, so
            // changing the target through it would change the template.
            roots = {const_cast<GameObject*>(root)};
            base.object = roots.front();
        }
        base.name = place;
        // With "template" alone the base is the template's root, set above. ParseReference has
        // ensured that at least one of the two keys exists, so the base is not left null here.
        if (!reference.ref) return true;
        const std::string path = reference.ref->get<std::string>();
        std::string reason;
        // The path starts with the name of a root, in a template too: a root "Ball" with a child
        // "Skin" is reached by "Ball/Skin", not "Skin".
        base.object = FindObjectByPath(roots, path, reason);
        if (!base.object) {
            error = reason + (place.empty() ? "" : " in " + place);
            return false;
        }
        base.name = "'" + path + "'" + (place.empty() ? "" : " in " + place);
        return true;
    }

    /// The "index"-th component of type "component" on the base (the transform counts).
    static bool PickComponent(const Reference& reference, const Base& base, RefSlot& slot, Object*& target,
                              std::string& error) {
        const std::string type = reference.component->get<std::string>();
        // A missing "index" means 0, the first component of the type.
        int position = 0;
        if (reference.index && (!ReadInt(*reference.index, position, error) || position < 0)) {
            error = "\"index\" must be a whole number from 0";
            return false;
        }
        std::vector<Object*> matches;
        // The transform is added by hand because it is reached through GetTransform. Matching is
        // by exact type name, so a base type's name does not find a derived component.
        if (type == Transform::TYPE_NAME) matches.push_back(&base.object->GetTransform());
        for (const auto& c : base.object->Components())
            if (type == c->TypeName()) matches.push_back(c.get());
        // With two matches, index 1 takes the second and index 2 fails with "has only 2
        // component(s)". The cast cannot wrap, as negative positions were refused above.
        if (static_cast<std::size_t>(position) >= matches.size()) {
            error = matches.empty() ? base.name + " has no component '" + type + "'"
                                    : base.name + " has only " + std::to_string(matches.size()) +
                                          " component(s) '" + type + "'";
            return false;
        }
        target = matches[static_cast<std::size_t>(position)];
        // The named component exists, but the field may hold a different type; assigning it
        // unchecked would break the slot's typing.
        if (!slot.Accepts(target)) {
            error = "component '" + type + "' on " + base.name + " is not of the field's type";
            return false;
        }
        return true;
    }

    /// The base itself, its transform or its first component that the field takes.
    static bool PickAny(const Reference& reference, const Base& base, RefSlot& slot, Object*& target,
                        std::string& error) {
        // An index counts components of one named type, so without "component" it has nothing to
        // count.
        if (reference.index) {
            error = "\"index\" needs \"component\"";
            return false;
        }
        // The order sets the priority: the object itself, then its transform, then the components
        // in their order on the object. The first one that the slot accepts wins, even when
        // several would fit.
        std::vector<Object*> candidates = {base.object, &base.object->GetTransform()};
        for (const auto& c : base.object->Components()) candidates.push_back(c.get());
        for (Object* candidate : candidates)
            if (slot.Accepts(candidate)) {
                target = candidate;
                return true;
            }
        error = base.name + " is not of the field's type and has no component of it";
        return false;
    }

    // Gives null for an absent key. A key present with JSON null gives a non-null pointer, so
    // "ref": null fails the string check in ParseReference.
    static const json* Find(const json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Raw pointers, not owned; the trees must outlive the resolver.
    std::vector<GameObject*> _roots;
    TemplateSource* _templates;
};

}  // namespace

// The order matters. Overrides need the finished tree to find their targets, and they add to
// _pending behind the file's own fields, so they are visited last. Fields are read even when
// errors were already found, so that their problems are reported as well. Errors present in
// _errors before the call also make the result null.
std::unique_ptr<GameObject> ObjectTreeReader::ReadTree(const json& entry) {
    _pending.clear();
    auto root = ReadObject(entry, "", 0, 0);
    if (root && _overrides) ApplyOverrides(*root);
    if (root) ReadAllFields({root.get()});
    if (!_errors.Empty()) return nullptr;
    return root;
}

// Reads the whole list before any field, so that references can cross from one root to another in
// either direction. Unlike ReadTree, it does not apply _overrides. An entry that is not an object
// is reported and skipped, but its error still empties the final result.
std::vector<std::unique_ptr<GameObject>> ObjectTreeReader::ReadTrees(const json& entries) {
    _pending.clear();
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!entries.is_array()) {
        _errors.AtFile("expected a list of objects, got " + DescribeJson(entries));
        return {};
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto root = ReadObject(entries[i], "", i, 0)) roots.push_back(std::move(root));
    std::vector<GameObject*> plain;
    // Moving a unique_ptr into the vector does not move the object, so the pointers already queued
    // in _pending remain valid.
    for (auto& root : roots) plain.push_back(root.get());
    ReadAllFields(plain);
    if (!_errors.Empty()) return {};
    return roots;
}

// Returns null only when the entry is not an object; other problems are recorded and the object is
// still built, so that its remaining keys are checked too. `index` serves only to name an entry in
// that error, and `depth` is 0 for a root.
std::unique_ptr<GameObject> ObjectTreeReader::ReadObject(const json& entry, const std::string& parentPath,
                                                         std::size_t index, int depth) {
    if (!entry.is_object()) {
        const std::string where = parentPath.empty()
                                      ? "objects[" + std::to_string(index) + "]"
                                      : parentPath + "/children[" + std::to_string(index) + "]";
        _errors.AtObject(where, "expected an object, got " + DescribeJson(entry));
        return nullptr;
    }
    bool named = false;
    std::string name = ReadName(entry, parentPath, named);
    // CopyTemplate may replace `name` with the template's own, so the path is built only
    // afterwards. Null means no template or a failed one; both continue with a new object.
    std::unique_ptr<GameObject> object = CopyTemplate(entry, parentPath, named, name);
    if (!object) object = GameObject::CreateDetached(name);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ReportUnknownKeys(entry, OBJECT_KEYS, _errors, path, "object");

    ReadObjectKeys(entry, *object, path);
    // Overrides come before the entry's own children. A child added below with the same name as a
    // copied one therefore cannot make an override path ambiguous.
    if (auto it = entry.find("overrides"); it != entry.end()) {
        if (entry.find("template") == entry.end())
            _errors.AtObject(path, "overrides: only an object made from a template has children to override");
        else
            ReadOverrides(*it, *object, path, depth);
    }
    ReadChildren(entry, *object, path, depth);
    return object;
}

// `named` tells CopyTemplate whether the file supplied a usable name. A missing name gives
// "GameObject" without an error; one that is not a string gives the same name with an error.
std::string ObjectTreeReader::ReadName(const json& entry, const std::string& parentPath, bool& named) {
    std::string name = "GameObject";
    named = false;
    auto it = entry.find("name");
    if (it == entry.end()) return name;
    std::string error;
    named = ReadString(*it, name, error);
    if (!named) {
        name = "GameObject";
        // A '/' in a name is refused because FindObjectByPath splits there: an object called "A/B"
        // would be searched for as "B" below "A".
        _errors.AtObject(parentPath.empty() ? name : parentPath + "/" + name, "name: " + error);
    } else if (name.find('/') != std::string::npos) {
        _errors.AtObject(parentPath.empty() ? name : parentPath + "/" + name,
                         "name '" + name + "' contains '/', which separates the names of a path");
    }
    return name;
}

// `name` goes in and out: a name from the file is set on the copy, otherwise the copy's name is
// handed back so that later paths and errors use it. Null without an error means that the entry
// has no "template" key.
std::unique_ptr<GameObject> ObjectTreeReader::CopyTemplate(const json& entry, const std::string& parentPath,
                                                           bool named, std::string& name) {
    auto it = entry.find("template");
    if (it == entry.end()) return nullptr;
    const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    if (!it->is_string()) {
        _errors.AtObject(where, "template: expected a template path, got " + DescribeJson(*it));
        return nullptr;
    }
    const std::string templatePath = it->get<std::string>();
    if (!_templates) {
        _errors.AtObject(where, "template '" + templatePath + "': templates cannot be used here");
        return nullptr;
    }
    std::string error;
    const GameObject* source = _templates->FindTemplate(templatePath, error);
    if (!source) {
        _errors.AtObject(where, "template '" + templatePath + "': " + error);
        return nullptr;
    }
    // Works on a copy, so the keys, overrides and children applied afterwards leave the source
    // tree as it was.
    std::unique_ptr<GameObject> object = ObjectCopier().Copy(*source);
    if (named)
        object->SetName(name);
    else
        name = object->Name();
    return object;
}

// Shared by new objects, template copies and override targets. An absent key leaves the current
// value alone, which is how a copy keeps the template's settings, and a bad value is reported
// without being applied.
void ObjectTreeReader::ReadObjectKeys(const json& entry, GameObject& object, const std::string& path) {
    std::string error;
    if (auto it = entry.find("layer"); it != entry.end()) {
        int layer = 0;
        // ReadInt has already refused fractions and non-numbers, so the next test is about the
        // range alone: 31 is accepted, 32 and -1 are not.
        if (!ReadInt(*it, layer, error))
            _errors.AtObject(path, "layer: " + error);
        else if (layer < 0 || layer > 31)
            _errors.AtObject(path, "layer " + std::to_string(layer) + " out of range 0-31");
        else
            object.SetLayer(layer);
    }
    if (auto it = entry.find("tag"); it != entry.end()) {
        std::string tag;
        if (ReadString(*it, tag, error))
            object.SetTag(tag);
        else
            _errors.AtObject(path, "tag: " + error);
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        bool active = true;
        if (ReadBool(*it, active, error))
            object.SetActive(active);  // detached: only the flag changes
        else
            _errors.AtObject(path, "active: " + error);
    }
    if (auto it = entry.find("transform"); it != entry.end()) ReadTransform(*it, object.GetTransform(), path);
    if (auto it = entry.find("components"); it != entry.end()) ReadComponents(*it, object, path);
}

// Adds to the children that the object already has, so a template copy keeps its own. `depth` is
// that of `object`, and the limit is tested before descending, which bounds the recursion through
// ReadObject.
void ObjectTreeReader::ReadChildren(const json& entry, GameObject& object, const std::string& path,
                                    int depth) {
    if (auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array()) {
            _errors.AtObject(path, "children: expected a list, got " + DescribeJson(*it));
        } else if (depth + 1 > MAX_OBJECT_DEPTH) {
            _errors.AtObject(path,
                             "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i)
                if (auto child = ReadObject((*it)[i], path, i, depth + 1))
                    object.AdoptChild(std::move(child));
        }
    }
}

// Applies each entry to an object inside the copy. A bad entry is reported and skipped, and the
// rest still run in order, so a later entry can target a child that an earlier one added.
void ObjectTreeReader::ReadOverrides(const json& node, GameObject& object, const std::string& path,
                                     int depth) {
    if (!node.is_array()) {
        _errors.AtObject(path, "overrides: expected a list, got " + DescribeJson(node));
        return;
    }
    for (std::size_t i = 0; i < node.size(); ++i) {
        const json& entry = node[i];
        const std::string where = "overrides[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            _errors.AtObject(path, where + ": expected an object, got " + DescribeJson(entry));
            continue;
        }
        auto relative = entry.find("path");
        if (relative == entry.end() || !relative->is_string() || relative->get<std::string>().empty()) {
            _errors.AtObject(path, where + ": \"path\" must name a child of the copy (\"Model/Head\")");
            continue;
        }
        const std::string childPath = relative->get<std::string>();
        std::string error;
        // The lookup starts at the copy, so its name goes in front. For a copy at "Stage/Ball" and
        // the path "Model/Head" it searches "Ball/Model/Head", while errors use the full
        // "Stage/Ball/Model/Head".
        GameObject* target = FindObjectByPath({&object}, object.Name() + "/" + childPath, error);
        if (!target) {
            _errors.AtObject(path, where + ": " + error);
            continue;
        }
        const std::string targetPath = path + "/" + childPath;
        ReportUnknownKeys(entry, OVERRIDE_KEYS, _errors, targetPath, "override");
        ReadObjectKeys(entry, *target, targetPath);
        // Each slash is one more level: with the copy at depth 0, "Model/Head" is at 0 + 1 + 1 =
        // 2. The nesting limit thus also counts for children added deep inside a copy.
        const int targetDepth =
            depth + 1 + static_cast<int>(std::count(childPath.begin(), childPath.end(), '/'));
        ReadChildren(entry, *target, targetPath, targetDepth);
    }
}

// The three parts are independent: an absent or bad one leaves that part as it was, and the others
// are still set. ApplyOverrides also calls this, with an object holding a single key.
void ObjectTreeReader::ReadTransform(const json& node, Transform& transform, const std::string& path) {
    if (!node.is_object()) {
        _errors.AtObject(path, "transform: expected an object, got " + DescribeJson(node));
        return;
    }
    ReportUnknownKeys(node, TRANSFORM_KEYS, _errors, path, "transform");
    std::string error;
    if (auto it = node.find("position"); it != node.end()) {
        glm::vec3 position;
        if (ReadVec3(*it, position, error))
            transform.SetLocalPosition(position);
        else
            _errors.AtObject(path, "transform.position: " + error);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        glm::quat rotation;
        if (ReadEuler(*it, rotation, error))
            transform.SetLocalRotation(rotation);
        else
            _errors.AtObject(path, "transform.rotation: " + error);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        glm::vec3 scale;
        if (ReadScale(*it, scale, error))
            transform.SetLocalScale(scale);
        else
            _errors.AtObject(path, "transform.scale: " + error);
    }
}

// Creates or reuses components and sets their enabled flag at once, but leaves their fields in
// _pending, since the objects they refer to may not exist yet.
void ObjectTreeReader::ReadComponents(const json& node, GameObject& object, const std::string& path) {
    if (!node.is_array()) {
        _errors.AtObject(path, "components: expected a list, got " + DescribeJson(node));
        return;
    }
    // An entry whose type is already on the object (copied from a template)
    // sets that component's fields; each existing component is matched once.
    std::unordered_set<const Component*> matched;
    // Suppose a copy already has one component of type T and the list has two T entries: the first
    // sets the existing component and the second attaches a new one.
    for (std::size_t i = 0; i < node.size(); ++i) {
        const json& entry = node[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            _errors.AtObject(path, where + ": expected an object, got " + DescribeJson(entry));
            continue;
        }
        ReportUnknownKeys(entry, COMPONENT_KEYS, _errors, path, "component");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            _errors.AtObject(path, where + ": \"type\" must name a component type");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        // Refused here because an object already has its transform, which ReadTransform sets.
        if (typeName == Transform::TYPE_NAME) {
            _errors.AtObject(path, where + ": the Transform is set by \"transform\", not as a component");
            continue;
        }
        Component* component = nullptr;
        for (const auto& existing : object.Components())
            if (typeName == existing->TypeName() && !matched.count(existing.get())) {
                component = existing.get();
                break;
            }
        if (!component) {
            auto created = ComponentRegistry::Global().Create(typeName);
            if (!created) {
                _errors.AtObject(path, "unknown component '" + typeName + "'");
                continue;
            }
            component = &object.AttachComponent(std::move(created));
        }
        // New components are recorded too; otherwise a second entry of the same type would match
        // the one just created and change it instead of adding another.
        matched.insert(component);

        std::string error;
        if (auto it = entry.find("enabled"); it != entry.end()) {
            bool enabled = true;
            if (ReadBool(*it, enabled, error))
                component->SetEnabled(enabled);
            else
                _errors.AtObject(path, "component '" + typeName + "': enabled: " + error);
        }
        if (auto it = entry.find("fields"); it != entry.end()) {
            if (!it->is_object())
                _errors.AtObject(path, "component '" + typeName + "': fields: expected an object, got " +
                                           DescribeJson(*it));
            else
                _pending.push_back(PendingFields{component, &*it, path});
        }
    }
}

// Runs between building the tree and reading the fields. Transform changes are made at once,
// component changes are queued, and a change that fails is reported while the others go on.
void ObjectTreeReader::ApplyOverrides(GameObject& root) {
    for (const FieldOverride& change : *_overrides) {
        const std::string what = "override '" + change.Text + "'";
        // change.Path is relative to the root, whose name is put in front for the lookup. An empty
        // one leaves a trailing slash and fails as an empty name, so the root itself cannot be
        // targeted.
        const std::string path = root.Name() + "/" + change.Path;
        std::string error;
        GameObject* target = FindObjectByPath({&root}, path, error);
        if (!target) {
            _errors.AtObject(root.Name(), what + ": " + error);
            continue;
        }
        if (change.Component == FieldOverride::TRANSFORM) {
            // Checked here so that the error can quote the override's text; ReadTransform would
            // only report an unknown key.
            if (std::find(TRANSFORM_KEYS.begin(), TRANSFORM_KEYS.end(), change.Field) == TRANSFORM_KEYS.end())
                _errors.AtObject(path, what + ": the transform has no '" + change.Field +
                                           "' (it has position, rotation and scale)");
            else
                ReadTransform(json::object({{change.Field, change.Value}}), target->GetTransform(), path);
            continue;
        }
        Component* component = nullptr;
        std::string types;
        for (const auto& existing : target->Components()) {
            // Takes the first component of the type. The loop does not stop there, because it also
            // collects the type names for the error below.
            if (!component && change.Component == existing->TypeName()) component = existing.get();
            types += (types.empty() ? "" : ", ") + std::string(existing->TypeName());
        }
        if (!component) {
            _errors.AtObject(path, what + ": no component '" + change.Component + "' (it has " +
                                       (types.empty() ? std::string("none") : types) + ", and the " +
                                       FieldOverride::TRANSFORM + ")");
            continue;
        }
        // The wrapper is kept in _overrideFields because _pending stores only its address. That
        // container must therefore keep its elements in place as it grows, and must not be emptied
        // before ReadAllFields has run.
        _overrideFields.push_back(json::object({{change.Field, change.Value}}));
        _pending.push_back(PendingFields{component, &_overrideFields.back(), path});
    }
}

// Must run after all trees in `roots` are complete, since the resolver searches them by path. The
// queue is visited in the order it was filled, so an override's field comes after the file's value
// for the same component.
void ObjectTreeReader::ReadAllFields(const std::vector<GameObject*>& roots) {
    FileReferences references(roots, _templates);
    for (const PendingFields& pending : _pending) {
        JsonFieldReader reader(*pending.fields, references, _errors, pending.objectPath,
                               pending.component->TypeName());
        pending.component->VisitFields(reader);
        reader.Finish();
    }
    // Drops the pointers into the JSON and the objects, which need not outlive the call.
    _pending.clear();
}

}  // namespace engine
