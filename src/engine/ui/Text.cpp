/*
 * Turns a label's canvas-unit font size into screen pixels, shrinks it if it is too wide, and
 * queues one text command. Draw gets the final size from FittedSize and the text height from
 * Measure, which asks the measurer or, without one, falls back to Estimate.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/ui/Outline.h"

namespace engine {

namespace {

/// Smallest size a best-fit text is shrunk to, pixels.
constexpr float MIN_FITTED_SIZE = 4.0f;

// The longest line sets the width and the line count the height. "Level 1" at size 100 has 7
// characters, so it is estimated at 385 by 117.
glm::vec2 Estimate(const std::string& text, float fontSize) {
    std::size_t longest = 0, current = 0, lines = 1;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Count code points: every byte but UTF-8 continuation bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    return {static_cast<float>(longest) * Text::ESTIMATED_ADVANCE * fontSize,
            static_cast<float>(lines) * Text::ESTIMATED_LINE_HEIGHT * fontSize};
}

TextAlign Horizontal(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

/// -1 bottom, 0 middle, 1 top.
int Vertical(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return -1;
        default:
            return 0;
    }
}

}  // namespace

glm::vec2 Text::Measure(const std::string& text, float fontSize, TextMeasurer* measurer) {
    if (text.empty() || !(fontSize > 0.0f)) return {0.0f, 0.0f};
    return measurer ? measurer->Measure(text, fontSize) : Estimate(text, fontSize);
}

float Text::FittedSize(float fontSize, float width, TextMeasurer* measurer) const {
    if (!_bestFit || _text.empty()) return fontSize;
    const float measured = Measure(_text, fontSize, measurer).x;
    // Text that fits, or a width of zero or NaN, keeps the requested size. Otherwise size 56
    // measured 500 wide for a width of 400 scales to 44.8 and is rounded down to 44.
    if (!(measured > width) || !(width > 0.0f)) return fontSize;
    // Glyph widths grow almost linearly with the size; one correction step
    // with the measurer catches hinting that rounds up.
    float fitted = std::max(MIN_FITTED_SIZE, std::floor(fontSize * width / measured));
    if (measurer && fitted > MIN_FITTED_SIZE && measurer->Measure(_text, fitted).x > width)
        fitted = std::max(MIN_FITTED_SIZE, fitted - 1.0f);
    return fitted;
}

void Text::Draw(UiDrawContext& context, const UiFrame& frame) const {
    if (_text.empty() || !(_fontSize > 0.0f)) return;
    const glm::vec4 color = DrawColor();
    if (!(color.a > 0.0f)) return;
    const UiRect rect = frame.ScreenRect();
    const float requested = _fontSize * std::abs(frame.Scale.y);
    // Text smaller than one pixel is skipped; the negated test also catches a NaN scale.
    if (!(requested >= 1.0f)) return;
    // Fitted after scaling, because the rectangle's width is in screen pixels too.
    const float size = FittedSize(requested, rect.Size().x, context.measurer);

    // The platform centres text vertically in its box; top and bottom
    // alignment get a box one text-height tall at that edge.
    glm::vec4 box = rect.ToXywh();
    const int vertical = Vertical(_alignment);
    if (vertical != 0) {
        const float height = std::min(Measure(_text, size, context.measurer).y, box.w);
        // y grows upwards, so top alignment raises the box: y 100 and height 200 with text 60 high
        // become y 240 and height 60.
        if (vertical > 0) box.y += box.w - height;
        box.w = height;
    }

    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    if (const Outline* outline = ActiveOutline()) {
        const glm::vec2 border = outline->Border() * glm::abs(frame.Scale);
        // The text command takes one width for both axes, so the larger wins: a border of 4 by 2
        // at scale 0.5 gives 2.
        outlineWidth = std::max(border.x, border.y);
        outlineColor = outline->EffectColor();
        // Multiplying the alphas lets the outline fade with the label: 0.5 on each gives 0.25.
        outlineColor.a *= color.a;
    }
    context.list.AddText(_text, box, size, color, Horizontal(_alignment), outlineWidth, outlineColor);
}

}  // namespace engine
