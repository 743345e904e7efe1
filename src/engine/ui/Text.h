#pragma once
// A text label: a UTF-8 string, a font size in canvas units, a colour and
// an alignment inside its rectangle. The platform draws it with SDL2_ttf from
// a DrawList text command; an enabled Outline on the object outlines the
// glyphs. With BestFit on (the default) a string wider than the rectangle is
// drawn smaller so that it fits.
//
//   auto& label = levelText.AddComponent<Text>();
//   label.SetText("Level 1");
//   label.SetFontSize(72);
//   label.SetAlignment(TextAnchor::MiddleCenter);
//
// Sizes come from the TextMeasurer when the UI has one, otherwise from an
// estimate (0.55 em per character, 1.17 em per line). Labels do not take
// pointer events unless RaycastTarget is turned on, so a caption never
// blocks the button or swipe area beneath it.

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    /// Average advance of one character, in font sizes, when nothing measures.
    static constexpr float ESTIMATED_ADVANCE = 0.55f;
    /// Line height in font sizes when nothing measures.
    static constexpr float ESTIMATED_LINE_HEIGHT = 1.17f;

    Text() { SetRaycastTarget(false); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Font size in canvas units (reference pixels).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    /// Shrinks a string that is wider than the rectangle until it fits.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool bestFit) { _bestFit = bestFit; }

    /// Width and height of `text` at `fontSize` pixels: measured when
    /// `measurer` is given, else estimated.
    static glm::vec2 Measure(const std::string& text, float fontSize, TextMeasurer* measurer);
    /// The pixel size the text is drawn at inside a rectangle `width` pixels
    /// wide, for `fontSize` pixels requested (BestFit applied).
    float FittedSize(float fontSize, float width, TextMeasurer* measurer) const;

    void Draw(UiDrawContext& context, const UiFrame& frame) const override;

    void VisitFields(FieldVisitor& v) override {
        Graphic::VisitFields(v);
        v.Field("text", _text);
        v.Field("fontSize", _fontSize);
        v.Field("alignment", _alignment);
        v.Field("bestFit", _bestFit);
    }

private:
    std::string _text;
    float _fontSize = 56.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bestFit = true;
};

}  // namespace engine
