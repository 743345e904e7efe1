#pragma once
// FieldVisitor that writes a component's fields as the "fields" object of an
// asset file, in the forms JsonFieldReader reads (for dumps and debugging).
//
//   JsonFieldWriter writer(names);
//   component.VisitFields(writer);
//   nlohmann::json fields = writer.Result();

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

/// Writes the reference value for a target ({"ref": ...}, {"template": ...}).
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    /// The JSON naming `target` (never null here).
    virtual nlohmann::json Name(const Object& target) = 0;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(ReferenceNamer& names);

    /// The fields written so far.
    const nlohmann::json& Result() const { return _result; }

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
    /// Stores `value` under `name` in the current object, or appends it to the current list.
    nlohmann::json& Put(const char* name, nlohmann::json value);

    ReferenceNamer& _names;
    nlohmann::json _result = nlohmann::json::object();
    std::vector<nlohmann::json*> _stack;
};

}  // namespace engine
