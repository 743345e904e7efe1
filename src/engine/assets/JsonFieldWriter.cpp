/*
 * Builds a JSON object from a component's fields as the component visits them. Put stores each
 * value in the container on top of the stack; List and Nested push the container they just stored,
 * let the visit fill it in place, then pop it. The bottom entry is the result object.
 */
#include "engine/assets/JsonFieldWriter.h"

#include "engine/assets/JsonValues.h"

namespace engine {

using nlohmann::json;

JsonFieldWriter::JsonFieldWriter(ReferenceNamer& names) : _names(names) {
    _stack.push_back(&_result);
}

// In a list the name is ignored and only the order counts; in an object a null name becomes the
// empty key. The returned reference points at the stored value, not at the argument.
json& JsonFieldWriter::Put(const char* name, json value) {
    json& top = *_stack.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    json& slot = top[name ? name : ""];
    slot = std::move(value);
    return slot;
}

void JsonFieldWriter::Value(const char* name, bool& value) {
    Put(name, value);
}
void JsonFieldWriter::Value(const char* name, int& value) {
    Put(name, value);
}
void JsonFieldWriter::Value(const char* name, float& value) {
    Put(name, FloatJson(value));
}
void JsonFieldWriter::Value(const char* name, std::string& value) {
    Put(name, value);
}
void JsonFieldWriter::Value(const char* name, glm::vec2& value) {
    Put(name, Vec2Json(value));
}
void JsonFieldWriter::Value(const char* name, glm::vec3& value) {
    Put(name, Vec3Json(value));
}
void JsonFieldWriter::Value(const char* name, glm::vec4& value) {
    Put(name, Vec4Json(value));
}
void JsonFieldWriter::Value(const char* name, glm::quat& value) {
    Put(name, EulerJson(value));
}

void JsonFieldWriter::Reference(const char* name, RefSlot& ref) {
    const Object* target = ref.Target();
    Put(name, target ? _names.Name(*target) : json(nullptr));
}

void JsonFieldWriter::Asset(const char* name, AssetSlot& asset) {
    Put(name, asset.Path().empty() ? json(nullptr) : json(asset.Path()));
}

void JsonFieldWriter::List(const char* name, ListSlot& list) {
    json& array = Put(name, json::array());
    // The pointer stays valid while it is on the stack: Put adds only to the top container, so the
    // parent array cannot grow and move this one.
    _stack.push_back(&array);
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    _stack.pop_back();
}

void JsonFieldWriter::Nested(const char* name, RecordSlot& record) {
    json& object = Put(name, json::object());
    _stack.push_back(&object);
    record.VisitFields(*this);
    _stack.pop_back();
}

}  // namespace engine
