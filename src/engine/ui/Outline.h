#pragma once
// An outline around the graphic on the same object: a border of
// EffectDistance canvas units in EffectColor behind an image or a progress
// bar, and an outlined glyph edge on a text. Disable the component to hide it.
//
//   auto& outline = slot.AddComponent<Outline>();
//   outline.SetEffectColor({1, 0.85f, 0.2f, 1});
//   outline.SetEffectDistance({8, 8});
//   outline.SetEnabled(selected);

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Outline final : public Component {
    ENGINE_COMPONENT(Outline)
public:
    Outline() = default;

    /// RGBA 0–1; its alpha is multiplied by the graphic's.
    const glm::vec4& EffectColor() const { return _effectColor; }
    void SetEffectColor(const glm::vec4& color) { _effectColor = color; }
    /// Border width along x and y, canvas units (signs are ignored).
    const glm::vec2& EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(const glm::vec2& distance) { _effectDistance = distance; }
    /// The border in canvas units along each axis (absolute values).
    glm::vec2 Border() const { return glm::abs(_effectDistance); }

    void VisitFields(FieldVisitor& v) override {
        v.Field("effectColor", _effectColor);
        v.Field("effectDistance", _effectDistance);
    }

private:
    glm::vec4 _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 _effectDistance{3.0f, 3.0f};
};

}  // namespace engine
