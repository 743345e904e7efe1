#pragma once
// Rectangles and the placement of one UI object on the screen.
//
// A UI object's rectangle is kept in its own local units (canvas units,
// relative to its pivot); its UiFrame maps them to screen pixels (origin
// bottom left): screen = Origin + Scale * local. Scale holds the canvas
// scale factor times the x-y scales of the transforms on the way down.

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

/// Axis-aligned rectangle from Min (bottom left) to Max (top right).
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return 0.5f * (Min + Max); }
    /// Inclusive of the edges.
    bool Contains(const glm::vec2& p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
    }
    /// Grown by `amount` on each side (negative shrinks, never below zero size).
    UiRect Expanded(const glm::vec2& amount) const {
        UiRect r{Min - amount, Max + amount};
        if (r.Max.x < r.Min.x) r.Min.x = r.Max.x = Center().x;
        if (r.Max.y < r.Min.y) r.Min.y = r.Max.y = Center().y;
        return r;
    }
    /// (x, y, w, h) as DrawList rectangles take it.
    glm::vec4 ToXywh() const { return {Min.x, Min.y, Max.x - Min.x, Max.y - Min.y}; }
};

struct UiFrame {
    /// Screen position of the object's pivot, pixels.
    glm::vec2 Origin{0.0f};
    /// Screen pixels per local unit, per axis.
    glm::vec2 Scale{1.0f};
    /// The object's rectangle in local units, relative to its pivot.
    UiRect Rect;

    glm::vec2 ToScreen(const glm::vec2& local) const { return Origin + Scale * local; }
    /// Inverse of ToScreen (a zero scale maps everything to the pivot).
    glm::vec2 ToLocal(const glm::vec2& screen) const {
        const glm::vec2 d = screen - Origin;
        return {Scale.x != 0.0f ? d.x / Scale.x : 0.0f, Scale.y != 0.0f ? d.y / Scale.y : 0.0f};
    }
    /// A local rectangle in screen pixels (ordered even when a scale is negative).
    UiRect ToScreen(const UiRect& local) const {
        const glm::vec2 a = ToScreen(local.Min), b = ToScreen(local.Max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    /// The object's rectangle in screen pixels.
    UiRect ScreenRect() const { return ToScreen(Rect); }
    /// Average pixels per local unit, for lengths such as corner radii and font sizes.
    float LengthScale() const { return 0.5f * (std::abs(Scale.x) + std::abs(Scale.y)); }
};

}  // namespace engine
