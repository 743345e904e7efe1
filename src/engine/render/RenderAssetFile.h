#pragma once
// Reading the render module's JSON assets (materials, animation clips).
//
// An asset path names a file under the assets folder, inside the folder of its
// kind: "Board" or "materials/Board" both read assets/materials/Board.json.

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

/// The file of asset `path` relative to the asset root: "Board" and
/// "materials/Board.json" both give "materials/Board.json" (the cache key too).
std::string RenderAssetFile(const std::string& folder, const std::string& path);

/// Reads and parses the asset `path` of the kind stored in `folder`
/// ("materials", "animations"). On failure fills `error` with the file and the
/// reason and returns nothing.
std::optional<nlohmann::json> ReadRenderAsset(const std::string& folder, const std::string& path,
                                              std::string& error);

/// Reads an RGBA colour from [r, g, b], [r, g, b, a] (0–1) or "#RRGGBB[AA]".
/// False (and `out` unchanged) when the value is neither.
bool ReadColor(const nlohmann::json& value, glm::vec4& out);

/// Reads a 3-vector from [x, y, z]; false when it is not one.
bool ReadVec3(const nlohmann::json& value, glm::vec3& out);

}  // namespace engine
