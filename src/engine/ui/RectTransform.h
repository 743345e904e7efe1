#pragma once
// Layout data of a UI object: where its rectangle sits inside its parent's.
//
// Anchors are fractions of the parent rectangle (0,0 bottom left, 1,1 top
// right). With AnchorMin == AnchorMax the object has a fixed size (SizeDelta)
// at an anchor point; with them apart it stretches with the parent and
// SizeDelta is what it adds to the anchored box (negative: a margin).
// AnchoredPosition moves the pivot from the anchor point (the anchors lerped
// by the pivot). Units are canvas units (reference pixels of 1080×1920).
//
//   auto& rt = button.AddComponent<RectTransform>();
//   rt.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});      // bottom centre
//   rt.SetAnchoredPosition({0, 240});
//   rt.SetSizeDelta({640, 180});
//
// A UI object without a RectTransform fills its parent. The object's
// Transform local scale (x, y) scales it and its children about its pivot;
// the Transform's position and rotation play no part in UI layout.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    RectTransform() = default;

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(const glm::vec2& anchor) { _anchorMin = anchor; }
    void SetAnchorMax(const glm::vec2& anchor) { _anchorMax = anchor; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    /// Pivot as a fraction of the object's own rectangle.
    const glm::vec2& Pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    /// Pivot offset from the anchor point, canvas units.
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& position) { _anchoredPosition = position; }
    /// Size added to the anchored box, canvas units.
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }

    /// Anchors to the parent's corners with the given margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The frame of an object with this layout inside `parent` (local scale
    /// taken from `scale`). Sizes below zero count as zero.
    UiFrame Place(const UiFrame& parent, const glm::vec2& scale) const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("anchorMin", _anchorMin);
        v.Field("anchorMax", _anchorMax);
        v.Field("pivot", _pivot);
        v.Field("anchoredPosition", _anchoredPosition);
        v.Field("sizeDelta", _sizeDelta);
    }

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
};

}  // namespace engine
