#pragma once
// Root of a UI tree. Its rectangle is the whole screen, measured in canvas
// units: the reference resolution (1080×1920) scaled to the window by one
// factor, blended between fitting the width and fitting the height by
// MatchWidthOrHeight (0: width, 1: height; blended in log space so that
// halving and doubling balance). Canvases draw after the world, in ascending
// SortOrder (equal orders: scene order), each in tree order.
//
// A Canvas below another Canvas is an ordinary part of the outer tree (its
// own sort order and scaling are not used); disabling it hides its subtree.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    /// Reference resolution the UI is authored in, pixels.
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    Canvas() = default;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactor(const glm::vec2& screen) const;
    /// The canvas's own frame: the whole screen, local origin at the bottom left.
    UiFrame RootFrame(const glm::vec2& screen) const;
    /// True when no Canvas sits above this one.
    bool IsRoot() const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("sortOrder", _sortOrder);
        v.Field("referenceResolution", _referenceResolution);
        v.Field("matchWidthOrHeight", _matchWidthOrHeight);
    }

private:
    int _sortOrder = 0;
    glm::vec2 _referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float _matchWidthOrHeight = 0.5f;
};

}  // namespace engine
