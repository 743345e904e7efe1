#pragma once
// Base of everything a UI tree draws (Image, Text, ProgressBar): a tint
// colour, whether the pointer hits it, and the state tint a Button lays on
// top (pressed, disabled). A graphic draws itself for its frame; an enabled
// Outline on the same object adds an outline behind it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class DrawList;
class Outline;
class TextMeasurer;

/// Where a graphic draws and how it measures text.
struct UiDrawContext {
    DrawList& list;
    /// Null: text sizes are estimated.
    TextMeasurer* measurer = nullptr;
};

class Graphic : public Component {
public:
    /// Tint, RGBA 0–1.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    /// True when the pointer can hit this graphic (also when fully transparent).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    /// Multiplier a Button sets for its pressed, highlighted and disabled looks (1: none).
    const glm::vec4& StateTint() const { return _stateTint; }
    void SetStateTint(const glm::vec4& tint) { _stateTint = tint; }
    /// The colour drawn: Color times StateTint.
    glm::vec4 DrawColor() const { return _color * _stateTint; }

    /// Adds the graphic's commands for its placement `frame`.
    virtual void Draw(UiDrawContext& context, const UiFrame& frame) const = 0;
    /// True when `screen` (pixels) falls inside the graphic's rectangle.
    virtual bool Hit(const UiFrame& frame, const glm::vec2& screen) const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", _color);
        v.Field("raycastTarget", _raycastTarget);
    }

protected:
    Graphic() = default;
    /// The enabled Outline on this object, or null.
    const Outline* ActiveOutline() const;

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget = true;
    glm::vec4 _stateTint{1.0f};
};

}  // namespace engine
