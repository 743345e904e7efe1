#pragma once
// A progress bar: a track in BackgroundColor and a fill in Color that covers
// FillAmount (0–1) of the track's inside from the left. Both use the bar's
// sprite (a pill by default); a rounded fill keeps its rounded ends while it
// is wider than it is tall and is cut below that, so it grows smoothly from
// nothing.
//
//   auto& bar = loading.AddComponent<ProgressBar>();
//   bar.SetFillAmount(0.25f);

#include <glm/glm.hpp>

#include "engine/core/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ProgressBar final : public Graphic {
    ENGINE_COMPONENT(ProgressBar)
public:
    ProgressBar();

    /// Filled share, 0–1 (values outside are clamped, NaN counts as 0).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Track colour, RGBA 0–1 (the fill uses Color).
    const glm::vec4& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& color) { _backgroundColor = color; }
    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(const AssetRef<Sprite>& sprite) { _sprite = sprite; }
    /// Gap between the track's edge and the fill, canvas units.
    float Padding() const { return _padding; }
    void SetPadding(float padding) { _padding = padding; }

    /// The fill's rectangle in local units (before rounding is cut).
    UiRect FillRect(const UiRect& rect) const;

    void Draw(UiDrawContext& context, const UiFrame& frame) const override;

    void VisitFields(FieldVisitor& v) override {
        Graphic::VisitFields(v);
        v.Field("sprite", _sprite);
        v.Field("backgroundColor", _backgroundColor);
        v.Field("fillAmount", _fillAmount);
        v.Field("padding", _padding);
    }

private:
    AssetRef<Sprite> _sprite;
    glm::vec4 _backgroundColor{0.0f, 0.0f, 0.0f, 0.35f};
    float _fillAmount = 0.0f;
    float _padding = 8.0f;
};

}  // namespace engine
