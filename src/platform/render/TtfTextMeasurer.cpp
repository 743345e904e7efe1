/*
 * Measures text line by line with the cached font for the size and face, or by fixed proportions
 * of the size when there is no font.
 */
#include "platform/render/TtfTextMeasurer.h"

#include <algorithm>

namespace platform {

glm::vec2 TtfTextMeasurer::Measure(const std::string& text, float fontSize) {
    return MeasureWith(text, fontSize, false);
}

glm::vec2 TtfTextMeasurer::MeasureBold(const std::string& text, float fontSize) {
    return MeasureWith(text, fontSize, true);
}

glm::vec2 TtfTextMeasurer::MeasureWith(const std::string& text, float fontSize, bool bold) {
    TTF_Font* font = _fonts.Get(fontSize, bold);
    float width = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        // On the last line find() returns npos, which min() turns into the text's size, ending the
        // loop. Empty text counts as one line, "a\n" as two.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        ++lines;
        int w = 0, h = 0;
        if (font && !line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
            width = std::max(width, static_cast<float>(w));
        } else if (!font) {
            width = std::max(width, 0.55f * fontSize * static_cast<float>(line.size()));
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    const float lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : 1.2f * fontSize;
    // Only the step from one line to the next costs a full skip: three lines with height 20 and
    // skip 24 give 20 + 2 × 24 = 68.
    const float height =
        font ? static_cast<float>(TTF_FontHeight(font)) + lineHeight * static_cast<float>(lines - 1)
             : lineHeight * static_cast<float>(lines);
    return {width, height};
}

}  // namespace platform
