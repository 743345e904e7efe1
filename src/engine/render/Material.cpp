/*
 * Stores named colours, keywords and a draw layer, and loads shared materials from JSON assets.
 * Load looks in a process-wide map first and parses the file only on a miss, so callers asking for
 * the same file get the same object and see each other's changes. CreateInstance makes a separate
 * copy outside that map. A bad field is logged and skipped without failing the load.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/RenderAssetFile.h"

namespace engine {

namespace {

// The map owns a reference to each material, which keeps it alive even when no renderer uses it.
std::map<std::string, std::shared_ptr<Material>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Material>> loaded;
    return loaded;
}

}  // namespace

Material::Material(std::string name, const glm::vec4& color) : _name(std::move(name)) {
    _colors[MAIN_COLOR] = color;
}

void Material::SetDrawLayer(int layer) {
    _drawLayer = std::clamp(layer, MIN_DRAW_LAYER, MAX_DRAW_LAYER);
}

std::shared_ptr<Material> Material::CreateInstance() const {
    // The copy constructor also carries over the draw layer; later changes to either object leave
    // the other alone.
    auto copy = std::make_shared<Material>(*this);
    copy->_name = _name + " (Instance)";
    return copy;
}

glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(const std::string& name, const glm::vec4& color) {
    _colors[name] = color;
}

glm::vec3 Material::Emission() const {
    // A stored emission colour has no effect until the keyword is on.
    if (!IsKeywordEnabled(EMISSION_KEYWORD)) return glm::vec3(0.0f);
    return glm::vec3(GetColor(EMISSION_COLOR));
}

std::shared_ptr<Material> Material::Load(const std::string& path, std::string& error) {
    auto& loaded = Loaded();
    // The key comes from RenderAssetFile rather than the raw path, so paths it resolves to the
    // same file share one entry.
    const std::string key = RenderAssetFile("materials", path);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    auto json = ReadRenderAsset("materials", path, error);
    // Failures are not remembered, so a later call tries the file again.
    if (!json) return nullptr;
    const std::string where = "material '" + path + "'";
    // The asset path serves as the name unless the file gives one as text.
    auto material = std::make_shared<Material>(path);
    if (json->contains("name") && (*json)["name"].is_string())
        material->_name = (*json)["name"].get<std::string>();
    if (json->contains("color")) {
        glm::vec4 color;
        if (ReadColor((*json)["color"], color))
            material->SetColor(color);
        else
            Log::Error(where + ": field 'color' is not a colour; using white");
    }
    // Read after "color", so a "_Color" entry here overrides it.
    if (json->contains("colors")) {
        const auto& colors = (*json)["colors"];
        if (!colors.is_object()) {
            Log::Error(where + ": field 'colors' is not an object; ignored");
        } else {
            for (const auto& [name, value] : colors.items()) {
                glm::vec4 color;
                if (ReadColor(value, color))
                    material->SetColor(name, color);
                else
                    Log::Error(where + ": colour '" + name + "' is not a colour; ignored");
            }
        }
    }
    if (json->contains("keywords")) {
        const auto& keywords = (*json)["keywords"];
        if (!keywords.is_array())
            Log::Error(where + ": field 'keywords' is not a list; ignored");
        else
            for (const auto& keyword : keywords) {
                if (keyword.is_string())
                    material->EnableKeyword(keyword.get<std::string>());
                else
                    Log::Error(where + ": a keyword is not a text; ignored");
            }
    }
    if (json->contains("drawLayer")) {
        const auto& layer = (*json)["drawLayer"];
        // The range is checked as long long before narrowing to int, so a large number is rejected
        // rather than wrapped into range.
        if (layer.is_number_integer() && layer.get<long long>() >= MIN_DRAW_LAYER &&
            layer.get<long long>() <= MAX_DRAW_LAYER)
            material->SetDrawLayer(layer.get<int>());
        else
            Log::Error(where + ": field 'drawLayer' is not a whole number from " +
                       std::to_string(MIN_DRAW_LAYER) + " to " + std::to_string(MAX_DRAW_LAYER) +
                       "; using 0");
    }
    // Stored only once all fields are applied.
    loaded[key] = material;
    return material;
}

void Material::ClearLoaded() {
    // Materials still held elsewhere live on, but the next Load of their path builds a new,
    // separate object.
    Loaded().clear();
}

}  // namespace engine
