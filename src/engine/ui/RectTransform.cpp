/*
 * Turns anchors, pivot and size into a child frame whose origin is the pivot's place on screen.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _pivot = {0.5f, 0.5f};
    _sizeDelta = {-(left + right), -(bottom + top)};
    // Unequal margins shift the centre by half their difference: left 40 and right 20 give 60 less
    // width and a shift of 10.
    _anchoredPosition = {0.5f * (left - right), 0.5f * (bottom - top)};
}

UiFrame RectTransform::Place(const UiFrame& parent, const glm::vec2& scale) const {
    const glm::vec2 parentMin = parent.Rect.Min;
    const glm::vec2 parentSize = parent.Rect.Size();
    const glm::vec2 boxMin = parentMin + _anchorMin * parentSize;
    const glm::vec2 boxMax = parentMin + _anchorMax * parentSize;
    const glm::vec2 size = glm::max(boxMax - boxMin + _sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotInParent = boxMin + (boxMax - boxMin) * _pivot + _anchoredPosition;

    UiFrame frame;
    frame.Origin = parent.ToScreen(pivotInParent);
    frame.Scale = parent.Scale * scale;
    // The rectangle is relative to the pivot, so scale acts about it: size 100 with pivot 0.5
    // spans -50 to 50.
    frame.Rect.Min = -_pivot * size;
    frame.Rect.Max = frame.Rect.Min + size;
    return frame;
}

}  // namespace engine
