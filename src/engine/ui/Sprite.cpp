/*
 * Resolves sprite paths, first against a fixed table of built-in shapes and then as image files
 * under the asset root. A built-in is one object shared by all its users, while each file load
 * makes a new Sprite that holds only the path; no pixels are read here. RadiusFor fits the stored
 * radius to the rectangle being drawn.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/assets/Assets.h"

namespace engine {

namespace {

std::shared_ptr<Sprite> Make(SpriteShape shape, float radius) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Shape = shape;
    sprite->CornerRadius = radius;
    return sprite;
}

const std::map<std::string, std::shared_ptr<Sprite>>& BuiltIns() {
    // Built on first use and kept for the rest of the run. The sprites are not const, so changing
    // one through a handle changes it for every user of that shape.
    static const std::map<std::string, std::shared_ptr<Sprite>> sprites = {
        {Sprite::SOLID, Make(SpriteShape::Solid, 0.0f)},
        {Sprite::ROUNDED, Make(SpriteShape::RoundedRect, 40.0f)},
        {Sprite::ROUNDED_SMALL, Make(SpriteShape::RoundedRect, 16.0f)},
        {Sprite::PILL, Make(SpriteShape::RoundedRect, -1.0f)},
        {Sprite::CIRCLE, Make(SpriteShape::Circle, 0.0f)},
    };
    return sprites;
}

bool IsImageFile(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can give for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp";
}

// Paths stay inside assets/: no absolute paths, no parent steps.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find("..") != std::string::npos) return false;
    return path.find(':') == std::string::npos;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::BuiltIn(const std::string& name) {
    const auto& sprites = BuiltIns();
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

float Sprite::RadiusFor(const glm::vec2& size) const {
    const float half = 0.5f * std::min(std::abs(size.x), std::abs(size.y));
    if (Shape != SpriteShape::RoundedRect) return 0.0f;
    // Capped at half the shorter side so that corners cannot overlap: radius 40 in a 100 by 60
    // rectangle becomes 30.
    return CornerRadius < 0.0f ? half : std::min(CornerRadius, half);
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(const std::string& path, std::string& error) {
    if (auto builtIn = Sprite::BuiltIn(path)) return builtIn;
    // rfind from position 0 is a starts-with test. A mistyped built-in name gets its own message
    // here, while "ui/icon.png" goes on as a file.
    if (path.rfind("ui/", 0) == 0 && !IsImageFile(path)) {
        error = "unknown built-in sprite '" + path + "'";
        return nullptr;
    }
    if (!IsImageFile(path) || !IsSafeAssetPath(path)) {
        error = "sprite '" + path + "' is neither a built-in sprite nor an image file under assets/";
        return nullptr;
    }
    std::error_code ignored;
    // The error_code overload does not throw; a failed file query counts as not found.
    if (!std::filesystem::is_regular_file(Assets::Root() / path, ignored)) {
        error = "sprite image '" + path + "' not found under " + Assets::Root().string();
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->Shape = SpriteShape::Texture;
    sprite->Texture = path;
    return sprite;
}

AssetRef<Sprite> BuiltInSprite(const std::string& name) {
    auto sprite = Sprite::BuiltIn(name);
    assert(sprite && "unknown built-in sprite");
    return AssetRef<Sprite>(sprite, name);
}

}  // namespace engine
