/*
 * Fills a component's fields from parsed JSON while the component names them one at a time. The
 * typed calls go through Take, which finds the JSON value and its path for error lines; the value
 * is then converted, or an error is recorded and the visit carries on, so one pass can collect
 * several errors. Records push a frame and lists set a current element, and both put the outer
 * state back when done. Finish belongs after the last field.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>

#include "engine/assets/JsonValues.h"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& fields, ReferenceResolver& references, LoadErrors& errors,
                                 std::string objectPath, std::string component)
    : _references(references),
      _errors(errors),
      _objectPath(std::move(objectPath)),
      _component(std::move(component)) {
    _frames.push_back(Frame{&fields, "", {}});
}

// Only the bottom frame is left to check here, since Nested checks a record's keys as it closes.
// Called before the fields were visited, this would report valid keys as unknown.
void JsonFieldReader::Finish() {
    if (_frames.size() == 1) ReportUnknown(_frames.front());
}

// An empty name means the current list element; any other name is looked up in the innermost open
// record. For a record that is the second entry of 'Boards', the field 'length' gets the path
// 'Boards[1].length'.
const json* JsonFieldReader::Take(const char* name, std::string& fieldPath) {
    if (!name || !*name) {
        fieldPath = _elementPath;
        return _element;
    }
    Frame& frame = _frames.back();
    fieldPath = frame.path.empty() ? name : frame.path + "." + name;
    if (!frame.object->is_object()) return nullptr;
    auto it = frame.object->find(name);
    if (it == frame.object->end()) return nullptr;
    // Marked as seen before its type is checked, so a value of the wrong type gives its own error
    // and not 'no such field' as well.
    frame.seen.emplace_back(name);
    return &*it;
}

template <class T, class Reader>
void JsonFieldReader::Read(const char* name, T& value, Reader reader) {
    std::string fieldPath;
    const json* node = Take(name, fieldPath);
    if (!node) return;
    std::string error;
    if (!reader(*node, value, error)) Fail(fieldPath, error);
}

void JsonFieldReader::Fail(const std::string& fieldPath, const std::string& message) {
    _errors.AtField(_objectPath, _component, fieldPath, message);
}

void JsonFieldReader::ReportUnknown(const Frame& frame) {
    if (!frame.object->is_object()) return;
    for (const auto& [key, value] : frame.object->items()) {
        if (std::find(frame.seen.begin(), frame.seen.end(), key) != frame.seen.end()) continue;
        Fail(frame.path.empty() ? key : frame.path + "." + key, "no such field");
    }
}

void JsonFieldReader::Value(const char* name, bool& value) {
    Read(name, value, ReadBool);
}
void JsonFieldReader::Value(const char* name, int& value) {
    Read(name, value, ReadInt);
}
void JsonFieldReader::Value(const char* name, float& value) {
    Read(name, value, ReadFloat);
}
void JsonFieldReader::Value(const char* name, std::string& value) {
    Read(name, value, ReadString);
}
void JsonFieldReader::Value(const char* name, glm::vec2& value) {
    Read(name, value, ReadVec2);
}
void JsonFieldReader::Value(const char* name, glm::vec3& value) {
    Read(name, value, ReadVec3);
}
void JsonFieldReader::Value(const char* name, glm::vec4& value) {
    Read(name, value, ReadVec4);
}
void JsonFieldReader::Value(const char* name, glm::quat& value) {
    Read(name, value, ReadEuler);
}

void JsonFieldReader::Reference(const char* name, RefSlot& ref) {
    std::string fieldPath;
    const json* node = Take(name, fieldPath);
    if (!node) return;
    std::string error;
    if (!_references.Resolve(*node, ref, error)) Fail(fieldPath, error);
}

void JsonFieldReader::Asset(const char* name, AssetSlot& asset) {
    std::string fieldPath;
    const json* node = Take(name, fieldPath);
    if (!node || node->is_null()) return;
    if (!node->is_string()) {
        Fail(fieldPath, "expected an asset path, got " + DescribeJson(*node));
        return;
    }
    std::string error;
    // A failed Load that leaves the message empty still gets a line naming the asset.
    if (!asset.Load(node->get<std::string>(), error))
        Fail(fieldPath, error.empty() ? "asset '" + node->get<std::string>() + "' failed to load" : error);
}

void JsonFieldReader::List(const char* name, ListSlot& list) {
    std::string fieldPath;
    const json* node = Take(name, fieldPath);
    if (!node) return;
    if (!node->is_array()) {
        Fail(fieldPath, "expected a list, got " + DescribeJson(*node));
        return;
    }
    // Saved because lists can nest: the inner loop overwrites both members, and the outer element
    // must be current again once it ends. Inside 'Grid[0]' the inner paths run 'Grid[0][0]',
    // 'Grid[0][1]'.
    const json* outerElement = _element;
    const std::string outerPath = _elementPath;
    list.Resize(node->size());
    for (std::size_t i = 0; i < node->size(); ++i) {
        _element = &(*node)[i];
        _elementPath = fieldPath + "[" + std::to_string(i) + "]";
        list.VisitElement(i, *this);
    }
    _element = outerElement;
    _elementPath = outerPath;
}

void JsonFieldReader::Nested(const char* name, RecordSlot& record) {
    std::string fieldPath;
    const json* node = Take(name, fieldPath);
    if (!node) return;
    if (!node->is_object()) {
        Fail(fieldPath, "expected an object, got " + DescribeJson(*node));
        return;
    }
    const json* outerElement = _element;
    // Cleared so that an empty name inside the record finds nothing, rather than the list element
    // the record itself came from.
    _element = nullptr;
    _frames.push_back(Frame{node, fieldPath, {}});
    record.VisitFields(*this);
    ReportUnknown(_frames.back());
    _frames.pop_back();
    _element = outerElement;
}

}  // namespace engine
