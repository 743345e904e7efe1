#pragma once
// Surface look of a mesh: a main colour, colour properties by name and shader
// keywords. Materials are shared assets: every renderer that names the same
// material file holds the same object, so recolouring it recolours them all.
// A renderer makes its own copy (an instance) only when code asks for one
// (Renderer::GetMaterial / GetMaterials).
//
// The flat shader reads "_Color" (the main colour, also `Color()`) and, when
// the keyword "_EMISSION" is on, adds "_EmissionColor" to the lit colour.
//
//   Material& body = renderer.GetMaterial();          // own instance
//   body.SetColor(glm::vec4(0.2f, 0.1f, 0.1f, 1));    // main colour
//   body.SetColor("_EmissionColor", {1, 0.4f, 0, 1});
//   body.EnableKeyword("_EMISSION");
//
// Asset file (assets/materials/Board.json):
//   { "color": [0.8, 0.6, 0.4, 1], "colors": { "_EmissionColor": "#000000" },
//     "keywords": ["_EMISSION"], "drawLayer": 0 }
//
// `drawLayer` orders drawing before depth: faces of a lower layer are all
// drawn before those of a higher one, so the ground (−1) is never drawn over
// what stands on it, however large its faces are.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/AssetRef.h"

namespace engine {

class Material {
public:
    static constexpr const char* MAIN_COLOR = "_Color";
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";
    static constexpr const char* EMISSION_KEYWORD = "_EMISSION";

    explicit Material(std::string name = "Material", const glm::vec4& color = glm::vec4(1.0f));

    /// A copy named "<name> (Instance)" with the same colours and keywords.
    std::shared_ptr<Material> CreateInstance() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// Main colour, RGBA 0–1 (the "_Color" property).
    glm::vec4 Color() const { return GetColor(MAIN_COLOR); }
    void SetColor(const glm::vec4& color) { SetColor(MAIN_COLOR, color); }

    /// Colour property by name; (0, 0, 0, 0) when never set.
    glm::vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& color);
    bool HasProperty(const std::string& name) const { return _colors.count(name) != 0; }

    void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.count(keyword) != 0; }

    /// Draw order ahead of depth (lower first), from MIN_DRAW_LAYER to MAX_DRAW_LAYER; 0 by default.
    int DrawLayer() const { return _drawLayer; }
    void SetDrawLayer(int layer);
    static constexpr int MIN_DRAW_LAYER = -100;
    static constexpr int MAX_DRAW_LAYER = 100;

    /// Colour the flat shader adds to the lit colour (emission when "_EMISSION" is on, else black).
    glm::vec3 Emission() const;

    /// The shared material of an asset path, loaded once per run ("Board" reads
    /// assets/materials/Board.json). Null with `error` filled when it cannot be read.
    static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
    /// Forgets every loaded material (tools and tests that want pristine assets).
    static void ClearLoaded();

private:
    std::string _name;
    std::map<std::string, glm::vec4> _colors;
    std::set<std::string> _keywords;
    int _drawLayer = 0;
};

template <>
struct AssetLoader<Material> {
    static std::shared_ptr<Material> Load(const std::string& path, std::string& error) {
        return Material::Load(path, error);
    }
};

}  // namespace engine
