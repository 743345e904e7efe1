#pragma once
// engine::TextMeasurer on SDL2_ttf: the size text will have when the drawer
// draws it (same fonts, same sizes). Lines are split at '\n'.

#include "engine/render/DrawList.h"
#include "platform/render/FontCache.h"

namespace platform {

class TtfTextMeasurer final : public engine::TextMeasurer {
public:
    /// Uses `fonts` (not owned; must outlive the measurer).
    explicit TtfTextMeasurer(FontCache& fonts) : _fonts(fonts) {}

    /// Width of the widest line and height of all lines, pixels. Without a
    /// font file: an estimate of 0.55 × size per character and 1.2 × size per line.
    glm::vec2 Measure(const std::string& text, float fontSize) override;
    /// Same, for the bold face.
    glm::vec2 MeasureBold(const std::string& text, float fontSize);

private:
    glm::vec2 MeasureWith(const std::string& text, float fontSize, bool bold);

    FontCache& _fonts;
};

}  // namespace platform
