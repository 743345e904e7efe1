#pragma once
// Builds detached object trees from the object entries of an asset file (the
// format is described in Assets.h). Two passes: first every object and
// component of the file is created, then the fields are read, so a
// reference may point at any object of the file, before or after it.
//
//   LoadErrors errors("templates/Stages/Stage_007.json");
//   ObjectTreeReader reader(errors, &templates);
//   std::unique_ptr<GameObject> root = reader.ReadTree(document);
//   if (!root) errors.LogAll();
//
// With any error the reader returns nothing: no partly read object escapes.
// The JSON must outlive the call.
//
// Field overrides (FieldOverride.h), given with SetFieldOverrides, are laid
// over a tree read by ReadTree after the file's own values and read with
// them, so their references resolve as the file's do; each one that names
// nothing is an error of the file.

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/FieldOverride.h"
#include "engine/assets/LoadErrors.h"
#include "engine/core/GameObject.h"

namespace engine {

/// Where template references and template-based objects come from.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    /// The root of the template at `path`, or null with `error` filled.
    virtual const GameObject* FindTemplate(const std::string& path, std::string& error) = 0;
};

class ObjectTreeReader {
public:
    /// Objects nested deeper than this under a root are an error.
    static constexpr int MAX_OBJECT_DEPTH = 64;

    /// `templates` may be null: then every template reference is an error.
    ObjectTreeReader(LoadErrors& errors, TemplateSource* templates)
        : _errors(errors), _templates(templates) {}

    /// Overrides ReadTree lays over its tree; null or empty: none. Must outlive the reads.
    void SetFieldOverrides(const std::vector<FieldOverride>* overrides) { _overrides = overrides; }

    /// One root from one object entry; null when the file has any error.
    std::unique_ptr<GameObject> ReadTree(const nlohmann::json& entry);
    /// Several roots from an array of object entries; empty when the file has any error.
    std::vector<std::unique_ptr<GameObject>> ReadTrees(const nlohmann::json& entries);

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        std::string objectPath;
    };

    std::unique_ptr<GameObject> ReadObject(const nlohmann::json& entry, const std::string& parentPath,
                                           std::size_t index, int depth);
    /// The entry's "name", "GameObject" when it has none or a bad one; `named`
    /// tells whether the entry gave a usable name.
    std::string ReadName(const nlohmann::json& entry, const std::string& parentPath, bool& named);
    /// A copy of the entry's "template" (null without one, or with an error
    /// logged); an unnamed entry takes the template's name into `name`.
    std::unique_ptr<GameObject> CopyTemplate(const nlohmann::json& entry, const std::string& parentPath,
                                             bool named, std::string& name);
    /// Layer, tag, active flag, transform and components of `entry` onto `object`.
    void ReadObjectKeys(const nlohmann::json& entry, GameObject& object, const std::string& path);
    /// The entry's "children", added after those `object` has.
    void ReadChildren(const nlohmann::json& entry, GameObject& object, const std::string& path, int depth);
    /// The "overrides" of an object made from a template: keys applied to its children by path.
    void ReadOverrides(const nlohmann::json& node, GameObject& object, const std::string& path, int depth);
    void ReadTransform(const nlohmann::json& node, Transform& transform, const std::string& path);
    void ReadComponents(const nlohmann::json& node, GameObject& object, const std::string& path);
    void ReadAllFields(const std::vector<GameObject*>& roots);
    /// Queues each override's field with the file's own (transforms are set at once).
    void ApplyOverrides(GameObject& root);

    LoadErrors& _errors;
    TemplateSource* _templates;
    std::vector<PendingFields> _pending;
    const std::vector<FieldOverride>* _overrides = nullptr;
    /// The overrides' "fields" objects, kept in place while pending.
    std::deque<nlohmann::json> _overrideFields;
};

}  // namespace engine
