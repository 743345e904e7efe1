/*
 * Computes how many screen pixels one canvas unit covers, turns that into the frame the UI tree is
 * laid out in, and tells outermost canvases from nested ones.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Canvas::ScaleFactor(const glm::vec2& screen) const {
    // Bad authored values fall back to the reference resolution and a balanced match.
    glm::vec2 reference = _referenceResolution;
    // Written as negated comparisons so NaN is caught too; one bad axis replaces both, keeping the
    // aspect ratio consistent.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) reference = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    const float match =
        std::isfinite(_matchWidthOrHeight) ? std::clamp(_matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(std::max(screen.x, 1.0f) / reference.x);
    const float logHeight = std::log2(std::max(screen.y, 1.0f) / reference.y);
    // With match 0.5, a 2160×960 screen against 1080×1920 gives logs 1 and -1, so the scale is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiFrame Canvas::RootFrame(const glm::vec2& screen) const {
    const float scale = ScaleFactor(screen);
    UiFrame frame;
    frame.Origin = {0.0f, 0.0f};
    frame.Scale = {scale, scale};
    frame.Rect.Min = {0.0f, 0.0f};
    frame.Rect.Max = screen / scale;
    return frame;
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
