#pragma once
// A UI image: a sprite (built-in shape or image file; none draws a plain
// rectangle) tinted by Color, filling its rectangle. FillAmount (0–1) shows
// only a part of it, cut horizontally (from the left, or from the right with
// FillOrigin::End) or vertically (from the bottom, or the top).
//
//   auto& image = slot.AddComponent<Image>();
//   image.SetSprite(BuiltInSprite(Sprite::ROUNDED));
//   image.SetColor({0.25f, 0.55f, 0.95f, 1});
//
// A fully transparent image still takes pointer events while RaycastTarget
// is on: that is how an invisible swipe area is made.

#include "engine/core/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical };
/// Start: the fill grows from the left (or bottom); End: from the right (or top).
enum class FillOrigin { Start, End };

class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    Image() = default;

    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(const AssetRef<Sprite>& sprite) { _sprite = sprite; }
    /// Shown part, 0–1 (values outside are clamped, NaN counts as 0).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }

    void Draw(UiDrawContext& context, const UiFrame& frame) const override;

    void VisitFields(FieldVisitor& v) override {
        Graphic::VisitFields(v);
        v.Field("sprite", _sprite);
        v.Field("fillAmount", _fillAmount);
        v.Field("fillMethod", _fillMethod);
        v.Field("fillOrigin", _fillOrigin);
    }

private:
    AssetRef<Sprite> _sprite;
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Start;
};

/// The fill amount as drawn: clamped to 0–1, NaN as 0.
float ClampFill(float amount);

/// The part of `rect` a fill of `amount` shows.
UiRect FillRect(const UiRect& rect, float amount, FillMethod method, FillOrigin origin);

/// Draws `sprite` (null: a plain rectangle) over `rect` in `color`, cut to
/// `visible` when given, with the border of `outline` (may be null) behind
/// it. Both rectangles are in the frame's local units. Shared by the
/// graphics that draw sprites.
void DrawSprite(DrawList& list, const Sprite* sprite, const UiFrame& frame, const UiRect& rect,
                const glm::vec4& color, const UiRect* visible, const Outline* outline);

}  // namespace engine
