#pragma once
// FieldVisitor that reads a component's authored fields from the "fields"
// object of an asset file (value forms in JsonValues.h).
//
//   JsonFieldReader reader(entry["fields"], references, errors, "Stage_007/Door", "Door");
//   door.VisitFields(reader);
//   reader.Finish();   // reports keys the component does not have
//
// A field missing from the JSON keeps its initialiser value; a list given in
// the JSON replaces the whole list. A value of the wrong type, a key that is
// no field and a reference that cannot be resolved are errors (the field
// keeps its value), collected in LoadErrors with file, object and field.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/LoadErrors.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

/// Turns a reference value of an asset file into a target (see Assets.h).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// Points `slot` at what `value` names; false with `error` filled (the slot unchanged).
    virtual bool Resolve(const nlohmann::json& value, RefSlot& slot, std::string& error) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    /// `fields` must outlive the reader; `objectPath` and `component` name the place in error lines.
    JsonFieldReader(const nlohmann::json& fields, ReferenceResolver& references, LoadErrors& errors,
                    std::string objectPath, std::string component);

    /// Reports every key of `fields` that no visited field consumed.
    void Finish();

    void Value(const char* name, bool& value) override;
    void Value(const char* name, int& value) override;
    void Value(const char* name, float& value) override;
    void Value(const char* name, std::string& value) override;
    void Value(const char* name, glm::vec2& value) override;
    void Value(const char* name, glm::vec3& value) override;
    void Value(const char* name, glm::vec4& value) override;
    void Value(const char* name, glm::quat& value) override;
    void Reference(const char* name, RefSlot& ref) override;
    void Asset(const char* name, AssetSlot& asset) override;
    void List(const char* name, ListSlot& list) override;
    void Nested(const char* name, RecordSlot& record) override;

private:
    struct Frame {
        const nlohmann::json* object;
        std::string path;  // field path of the record ("" for the component itself)
        std::vector<std::string> seen;
    };

    /// The JSON value of field `name` (the current list element when `name` is
    /// empty), or null when the file does not set it. Fills `fieldPath`.
    const nlohmann::json* Take(const char* name, std::string& fieldPath);
    template <class T, class Reader>
    void Read(const char* name, T& value, Reader reader);
    void Fail(const std::string& fieldPath, const std::string& message);
    void ReportUnknown(const Frame& frame);

    ReferenceResolver& _references;
    LoadErrors& _errors;
    std::string _objectPath;
    std::string _component;
    std::vector<Frame> _frames;
    const nlohmann::json* _element = nullptr;
    std::string _elementPath;
};

}  // namespace engine
