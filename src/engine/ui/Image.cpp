/*
 * Draws a sprite for an image, whole or partly filled, with an optional outline behind it. Draw
 * clamps the fill and works out the visible part, then DrawSprite converts everything from the
 * frame's local units to screen pixels and adds the border shapes before the sprite, so the sprite
 * covers them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Outline.h"
#include "engine/ui/UiShapes.h"

namespace engine {

float ClampFill(float amount) {
    if (!(amount > 0.0f)) return 0.0f;  // also NaN
    return std::min(amount, 1.0f);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = ClampFill(amount);
}

UiRect FillRect(const UiRect& rect, float amount, FillMethod method, FillOrigin origin) {
    // For x from 0 to 200 and amount 0.25, Start shows 0 to 50 and End shows 150 to 200; the other
    // axis keeps its full extent.
    const int axis = method == FillMethod::Horizontal ? 0 : 1;
    const float length = rect.Size()[axis] * ClampFill(amount);
    UiRect shown = rect;
    if (origin == FillOrigin::Start) {
        shown.Max[axis] = shown.Min[axis] + length;
    } else {
        shown.Min[axis] = shown.Max[axis] - length;
    }
    return shown;
}

void DrawSprite(DrawList& list, const Sprite* sprite, const UiFrame& frame, const UiRect& rect,
                const glm::vec4& color, const UiRect* visible, const Outline* outline) {
    UiShape shape;
    shape.sprite = sprite;
    shape.rect = frame.ToScreen(rect);
    shape.radius = UiShapes::RadiusPixels(sprite, rect.Size(), frame.LengthScale());
    shape.color = color;
    if (visible) {
        shape.clipped = true;
        shape.clip = frame.ToScreen(*visible);
        const glm::vec2 size = visible->Size();
        // An empty visible part returns before the outline is added, so no border is left around
        // nothing.
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    }
    if (outline) {
        const glm::vec2 border = outline->Border() * glm::abs(frame.Scale);
        glm::vec4 borderColor = outline->EffectColor();
        borderColor.a *= color.a;
        UiShape back = shape;
        back.color = borderColor;
        if (sprite && sprite->Shape == SpriteShape::Texture) {
            // An image file has no outline of its own: four shifted copies
            // in the border colour make one.
            for (const glm::vec2 sign :
                 {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)}) {
                back.rect = {shape.rect.Min + sign * border, shape.rect.Max + sign * border};
                // The clip moves with each copy; a fixed clip would cut the border off at the fill
                // edge.
                back.clip = {shape.clip.Min + sign * border, shape.clip.Max + sign * border};
                UiShapes::Add(list, back);
            }
        } else {
            back.rect = shape.rect.Expanded(border);
            back.clip = shape.clip.Expanded(border);
            // Square corners stay square, while rounded ones grow with the border: radius 10 with
            // a border of 8 by 4 becomes 18.
            if (shape.radius > 0.0f) back.radius = shape.radius + std::max(border.x, border.y);
            UiShapes::Add(list, back);
        }
    }
    UiShapes::Add(list, shape);
}

void Image::Draw(UiDrawContext& context, const UiFrame& frame) const {
    const float fill = ClampFill(_fillAmount);
    if (fill <= 0.0f) return;
    const UiRect shown = FillRect(frame.Rect, fill, _fillMethod, _fillOrigin);
    // The full rectangle is passed along with the cut, so a partial fill crops the sprite instead
    // of squeezing it.
    DrawSprite(context.list, _sprite.Get(), frame, frame.Rect, DrawColor(), fill < 1.0f ? &shown : nullptr,
               ActiveOutline());
}

}  // namespace engine
