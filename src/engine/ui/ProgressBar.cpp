/*
 * Draws a track and over it a fill cut from the track's inside, both with the same sprite. Draw
 * takes the fill from FillRect, which clamps the share again in case it did not come through
 * SetFillAmount.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/UiShapes.h"

namespace engine {

ProgressBar::ProgressBar() : _sprite(BuiltInSprite(Sprite::PILL)) {
    SetColor({0.33f, 0.85f, 0.42f, 1.0f});
}

void ProgressBar::SetFillAmount(float amount) {
    _fillAmount = ClampFill(amount);
}

UiRect ProgressBar::FillRect(const UiRect& rect) const {
    const UiRect inner = rect.Expanded(glm::vec2(-std::max(_padding, 0.0f)));
    UiRect fill = inner;
    // With an inside 384 wide and an amount of 0.25 the fill is 96 wide.
    fill.Max.x = inner.Min.x + inner.Size().x * ClampFill(_fillAmount);
    return fill;
}

void ProgressBar::Draw(UiDrawContext& context, const UiFrame& frame) const {
    const Sprite* sprite = _sprite.Get();
    DrawSprite(context.list, sprite, frame, frame.Rect, _backgroundColor * StateTint(), nullptr,
               ActiveOutline());

    const UiRect fill = FillRect(frame.Rect);
    if (!(fill.Size().x > 0.0f) || !(fill.Size().y > 0.0f)) return;
    const UiRect inner = frame.Rect.Expanded(glm::vec2(-std::max(_padding, 0.0f)));
    // Taken from the full inside, not from the fill, so the corners keep their radius while the
    // bar grows.
    const float radius = sprite ? sprite->RadiusFor(inner.Size()) : 0.0f;
    if (fill.Size().x >= 2.0f * radius) {
        DrawSprite(context.list, sprite, frame, fill, DrawColor(), nullptr, nullptr);
    } else {
        // Narrower than its rounded ends: draw the smallest whole shape and cut it.
        UiRect shape = fill;
        // With a pill 44 high the radius is 22, so a fill 10 wide is a 44 wide shape cut at 10.
        shape.Max.x = fill.Min.x + 2.0f * radius;
        DrawSprite(context.list, sprite, frame, shape, DrawColor(), &fill, nullptr);
    }
}

}  // namespace engine
