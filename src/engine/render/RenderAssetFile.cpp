/*
 * Turns asset names into files under the assets folder and reads JSON values from them.
 * ReadRenderAsset gets its path from RenderAssetFile, so both agree on which file a name means,
 * and it reports failure through its error text. The two value readers return false on a wrong
 * shape and write their output only once the whole value has been read.
 */
#include "engine/render/RenderAssetFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"

namespace engine {

namespace {

bool IsNumberArray(const nlohmann::json& value, std::size_t minSize, std::size_t maxSize) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
    for (const auto& item : value)
        if (!item.is_number()) return false;
    return true;
}

}  // namespace

std::string RenderAssetFile(const std::string& folder, const std::string& path) {
    std::string relative = path;
    // Searching from position 0 only makes this a prefix test. "Board" in "materials" becomes
    // "materials/Board", then gains ".json"; "Board.v2" has another extension and becomes
    // "Board.v2.json".
    if (relative.rfind(folder + "/", 0) != 0) relative = folder + "/" + relative;
    if (std::filesystem::path(relative).extension() != ".json") relative += ".json";
    return relative;
}

std::optional<nlohmann::json> ReadRenderAsset(const std::string& folder, const std::string& path,
                                              std::string& error) {
    const std::string relative = RenderAssetFile(folder, path);
    const std::filesystem::path file = Assets::Root() / relative;
    // Asset paths come from data: refuse anything that climbs out of the assets folder.
    for (const auto& part : std::filesystem::path(relative))
        if (part == "..") {
            error = file.string() + ": path leaves the assets folder";
            return std::nullopt;
        }
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open";
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test turns into an error text.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = file.string() + ": expected a JSON object";
        return std::nullopt;
    }
    return json;
}

bool ReadColor(const nlohmann::json& value, glm::vec4& out) {
    if (IsNumberArray(value, 3, 4)) {
        out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
               value.size() == 4 ? value[3].get<float>() : 1.0f};
        return true;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        glm::vec4 color{1.0f};
        // Each pass reads two hex digits after the '#'. In "#FF8000", i = 0, 2, 4 gives 255, 128
        // and 0, so about 1, 0.5 and 0; alpha keeps its 1 unless a fourth pair follows.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            char* end = nullptr;
            const std::string pair = text.substr(i + 1, 2);
            const long byte = std::strtol(pair.c_str(), &end, 16);
            if (end != pair.c_str() + 2) return false;
            color[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
        }
        out = color;
        return true;
    }
    return false;
}

bool ReadVec3(const nlohmann::json& value, glm::vec3& out) {
    if (!IsNumberArray(value, 3, 3)) return false;
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

}  // namespace engine
