#pragma once
// What a UI image shows: a built-in shape drawn as triangles, or an image
// file drawn by the platform.
//
// Built-in sprites need no files (paths are fixed names):
//   "ui/solid"          plain rectangle
//   "ui/rounded"        rectangle with 40-unit corners (reference pixels)
//   "ui/rounded-small"  rectangle with 16-unit corners
//   "ui/pill"           corners of half the shorter side (a capsule)
//   "ui/circle"         ellipse filling the rectangle
// Any other path naming a .png, .jpg, .jpeg or .bmp file under assets/ is a
// texture sprite, drawn with a DrawList texture command (the platform loads it).
//
//   AssetRef<Sprite> icon;
//   std::string error;
//   icon.Load("ui/rounded", error);
//   image.SetSprite(BuiltInSprite(Sprite::CIRCLE));

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/AssetRef.h"

namespace engine {

enum class SpriteShape { Solid, RoundedRect, Circle, Texture };

struct Sprite {
    /// Built-in names.
    static constexpr const char* SOLID = "ui/solid";
    static constexpr const char* ROUNDED = "ui/rounded";
    static constexpr const char* ROUNDED_SMALL = "ui/rounded-small";
    static constexpr const char* PILL = "ui/pill";
    static constexpr const char* CIRCLE = "ui/circle";

    SpriteShape Shape = SpriteShape::Solid;
    /// RoundedRect: corner radius in canvas units; negative means half the
    /// shorter side of the rectangle (a pill).
    float CornerRadius = 0.0f;
    /// Texture: the image path under assets/ and the part of it shown
    /// (u0, v0, u1, v1; v0 at the bottom).
    std::string Texture;
    glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};

    /// The shared built-in sprite of that name, or null for another name.
    static std::shared_ptr<Sprite> BuiltIn(const std::string& name);
    /// Corner radius in the sprite's own units for a rectangle of `size`.
    float RadiusFor(const glm::vec2& size) const;
};

/// Loads a sprite by path: a built-in name or an image file (see above).
template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string& error);
};

/// A handle holding the built-in sprite `name` (asserts that it exists).
AssetRef<Sprite> BuiltInSprite(const std::string& name);

}  // namespace engine
