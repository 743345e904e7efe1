#pragma once
// Field values as written in asset files, and their JSON text.
//
//   bool     true / false
//   int      a whole number (2 and 2.0 both read as 2); enums by their number
//   float    any number (finite after narrowing to float)
//   string   "text"
//   vec2/3   [x, y] / [x, y, z]
//   vec4     a colour: [r, g, b, a] or [r, g, b] (alpha 1), components 0-1,
//            or "#RRGGBB" / "#RRGGBBAA"
//   quat     Euler degrees [x, y, z], applied z, then x, then y (as Transform)
//   scale    [x, y, z] or one number for all three axes
//
// Readers return false and fill `error` with a short reason ("expected a
// number, got a string") that callers prefix with file, object and field.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects accepted in an asset file.
inline constexpr int MAX_JSON_DEPTH = 200;

/// Parses `text`; false with `error` filled ("malformed JSON: ...", "nested deeper than ...").
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

/// "a string", "an array of 2", "null": the kind of a value, for error lines.
std::string DescribeJson(const nlohmann::json& value);

bool ReadBool(const nlohmann::json& value, bool& out, std::string& error);
bool ReadInt(const nlohmann::json& value, int& out, std::string& error);
bool ReadFloat(const nlohmann::json& value, float& out, std::string& error);
bool ReadString(const nlohmann::json& value, std::string& out, std::string& error);
bool ReadVec2(const nlohmann::json& value, glm::vec2& out, std::string& error);
bool ReadVec3(const nlohmann::json& value, glm::vec3& out, std::string& error);
/// A colour (see above).
bool ReadVec4(const nlohmann::json& value, glm::vec4& out, std::string& error);
/// Euler degrees [x, y, z] to a rotation.
bool ReadEuler(const nlohmann::json& value, glm::quat& out, std::string& error);
/// [x, y, z] or one number.
bool ReadScale(const nlohmann::json& value, glm::vec3& out, std::string& error);

/// A float as the shortest decimal that reads back to it (0.1f writes 0.1).
nlohmann::json FloatJson(float value);
nlohmann::json Vec2Json(const glm::vec2& value);
nlohmann::json Vec3Json(const glm::vec3& value);
nlohmann::json Vec4Json(const glm::vec4& value);
/// Euler degrees in 0-360 of a rotation.
nlohmann::json EulerJson(const glm::quat& value);

}  // namespace engine
