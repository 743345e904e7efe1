/*
 * Turns JSON text into typed engine values and back. ParseJsonText measures the nesting before it
 * hands the text to the parser; the Read functions then convert one value apiece, with vectors,
 * Euler angles and scales sharing ReadNumbers, which calls ReadFloat for its elements. A reader
 * writes its output only once the whole value has proved good and otherwise fills `error`, so the
 * caller's previous value survives a failure. The Json functions go the other way and pass their
 * numbers through FloatJson.
 */
#include "engine/assets/JsonValues.h"

#include <cmath>
#include <limits>

#include "engine/core/StdCompat.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using nlohmann::json;

// Bracket depth of the text outside strings; the parser and every recursive
// walk after it stay far from the stack limit.
int MaxDepth(std::string_view text) {
    // For {"a":[1,[2]]} the brace takes depth to 1, the outer bracket to 2 and the inner one to 3,
    // so 3 is returned.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

bool ReadNumbers(const json& value, float* out, std::size_t count, const char* shape, std::string& error) {
    if (!value.is_array() || value.size() != count) {
        error = std::string("expected ") + shape + ", got " + DescribeJson(value);
        return false;
    }
    // Four slots cover the longest shape requested in this file; a larger count would write past
    // them. Filling this buffer first leaves `out` untouched when a later element is bad.
    float read[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::string reason;
        if (!ReadFloat(value[i], read[i], reason)) {
            error = std::string("expected ") + shape + ", element " + std::to_string(i) + ": " + reason;
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHexColor(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    glm::vec4 colour(1.0f);
    // Digit pairs start at index 1, after the '#'. "#FF8000" has three, 255, 128 and 0, stored as
    // 1.0, about 0.502 and 0.0, while alpha keeps its initial 1.0. Nine characters give a fourth
    // pair, which replaces alpha.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        colour[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = colour;
    return true;
}

}  // namespace

bool ParseJsonText(std::string_view text, json& out, std::string& error) {
    // Has to run before the parse, since the limit protects the work that follows. Exactly
    // MAX_JSON_DEPTH levels pass and one more is refused.
    if (MaxDepth(text) > MAX_JSON_DEPTH) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        const auto bracket = what.find("] ");
        // Both tests must hold, so a message without the prefix is kept whole.
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        error = "malformed JSON: " + what;
        return false;
    }
}

std::string DescribeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
        default:
            return "an unreadable value";
    }
}

bool ReadBool(const json& value, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = "expected true or false, got " + DescribeJson(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadInt(const json& value, int& out, std::string& error) {
    constexpr auto LOW = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto HIGH = static_cast<double>(std::numeric_limits<int>::max());
    // The library's is_number_integer is also true for unsigned values, hence the second test.
    // Parsed literals without a minus sign are stored as unsigned and take the next branch.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // Compared as unsigned 64-bit, so a value above the signed 64-bit range cannot wrap round
        // to a negative number and pass.
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        // 2.0 equals its floor and reads as 2. The range test comes before the cast because
        // converting an out-of-range double to int is undefined.
        if (std::isfinite(v) && v == std::floor(v) && v >= LOW && v <= HIGH) {
            out = static_cast<int>(v);
            return true;
        }
        // Separates the two failures: 2.5 is reported as not whole, while 3000000000.0 falls
        // through to the range error below.
        if (std::isfinite(v) && v != std::floor(v)) {
            error = "expected a whole number, got " + value.dump();
            return false;
        }
    } else {
        error = "expected a whole number, got " + DescribeJson(value);
        return false;
    }
    error = "number " + value.dump() + " is out of range";
    return false;
}

bool ReadFloat(const json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = "expected a number, got " + DescribeJson(value);
        return false;
    }
    const auto v = static_cast<float>(value.get<double>());
    // Checked after narrowing, so a number that is finite as a double but too large for a float is
    // refused too.
    if (!std::isfinite(v)) {
        error = "number " + value.dump() + " is out of range";
        return false;
    }
    out = v;
    return true;
}

bool ReadString(const json& value, std::string& out, std::string& error) {
    if (!value.is_string()) {
        error = "expected a string, got " + DescribeJson(value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadVec2(const json& value, glm::vec2& out, std::string& error) {
    // Passing &out.x relies on glm storing the components of a vector next to each other; the
    // other vector readers do the same.
    return ReadNumbers(value, &out.x, 2, "[x, y]", error);
}

bool ReadVec3(const json& value, glm::vec3& out, std::string& error) {
    return ReadNumbers(value, &out.x, 3, "[x, y, z]", error);
}

bool ReadVec4(const json& value, glm::vec4& out, std::string& error) {
    if (value.is_string()) {
        if (ReadHexColor(value.get<std::string>(), out)) return true;
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + value.get<std::string>() + "\"";
        return false;
    }
    // Three elements need their own branch because ReadNumbers demands an exact count; alpha is
    // then set to 1. An array of another length drops to the general message at the end.
    if (value.is_array() && value.size() == 3) {
        glm::vec3 rgb;
        if (!ReadNumbers(value, &rgb.x, 3, "[r, g, b]", error)) return false;
        out = glm::vec4(rgb, 1.0f);
        return true;
    }
    if (value.is_array() && value.size() == 4) return ReadNumbers(value, &out.x, 4, "[r, g, b, a]", error);
    error = "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + DescribeJson(value);
    return false;
}

bool ReadEuler(const json& value, glm::quat& out, std::string& error) {
    glm::vec3 degrees;
    if (!ReadNumbers(value, &degrees.x, 3, "Euler degrees [x, y, z]", error)) return false;
    out = EulerToQuat(degrees);
    return true;
}

bool ReadScale(const json& value, glm::vec3& out, std::string& error) {
    if (value.is_number()) {
        float uniform;
        if (!ReadFloat(value, uniform, error)) return false;
        out = glm::vec3(uniform);
        return true;
    }
    // Non-arrays are refused below instead of in ReadVec3, so that the message can mention the
    // single-number form as well.
    if (value.is_array()) return ReadVec3(value, out, error);
    error = "expected [x, y, z] or one number, got " + DescribeJson(value);
    return false;
}

json FloatJson(float value) {
    const double shortest = ShortestDouble(value);
    // Whole values are written as integers, so 2.0f becomes 2 and not 2.0. The 1e15 bound keeps
    // the cast well inside the 64-bit range and also sends infinities to the plain return.
    if (shortest == std::floor(shortest) && std::abs(shortest) < 1e15)
        return static_cast<std::int64_t>(shortest);
    return shortest;
}

json Vec2Json(const glm::vec2& v) {
    return json::array({FloatJson(v.x), FloatJson(v.y)});
}

json Vec3Json(const glm::vec3& v) {
    return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

json Vec4Json(const glm::vec4& v) {
    return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
}

json EulerJson(const glm::quat& q) {
    return Vec3Json(QuatToEuler(q));
}

}  // namespace engine
