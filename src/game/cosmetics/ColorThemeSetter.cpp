/*
 * Maps a level number to one theme and writes that theme's main and emission colours into four
 * materials. Start applies the level in play, and a later SetColor call replaces the theme; both
 * go through ThemeIndex, whose −1 for an empty list ends the call before any material is touched.
 */
#include "game/cosmetics/ColorThemeSetter.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/ClearedLevel.h"

namespace zorvell {

void ColorThemeSetter::Start() {
    if (_levelSpan < 1)
        engine::Log::Error("ColorThemeSetter on {}: _levelSpan {} is below 1; 1 is used",
                           GetGameObject().Name(), _levelSpan);
    if (engine::Material* bg = _bgMat.Get()) bg->EnableKeyword(engine::Material::EMISSION_KEYWORD);
    if (engine::Material* door = _doorMat.Get()) door->EnableKeyword(engine::Material::EMISSION_KEYWORD);
    SetColor(ClearedLevel::LevelInPlay());
}

int ColorThemeSetter::ThemeIndex(int level) const {
    const std::int64_t count = static_cast<std::int64_t>(_colorSets.size());
    if (count == 0) return -1;
    const std::int64_t span = std::max(_levelSpan, 1);
    // Widened to 64 bits before the subtraction, since taking 1 from the lowest int would
    // overflow.
    const std::int64_t from = static_cast<std::int64_t>(level) - 1;
    // Floored division and modulo, so level 0 or a negative level is a theme too.
    const std::int64_t block = from >= 0 ? from / span : -((-from + span - 1) / span);
    // The remainder keeps the sign of `block`, so a negative one is lifted by `count`: with span 2
    // and four themes, level 0 gives from −1, block −1 and index 3.
    const std::int64_t index = block % count;
    return static_cast<int>(index < 0 ? index + count : index);
}

void ColorThemeSetter::SetColor(int level) {
    const int index = ThemeIndex(level);
    if (index < 0) {
        engine::Log::Error("ColorThemeSetter on {}: _colorSets is empty; the colours stay as they are",
                           GetGameObject().Name());
        return;
    }
    const StageColorSet& theme = _colorSets[static_cast<std::size_t>(index)];
    SetMaterialColor(_bgMat.Get(), theme.Background);
    SetMaterialColor(_doorMat.Get(), theme.Door);
    SetMaterialColor(_doorKnobMat.Get(), theme.DoorKnob);
    SetMaterialColor(_doorLineMat.Get(), theme.DoorLine);
}

void ColorThemeSetter::SetMaterialColor(engine::Material* mat, const MaterialColorSet& colorSet) {
    if (!mat) return;
    mat->SetColor(colorSet.Color);
    mat->SetColor(engine::Material::EMISSION_COLOR, colorSet.Emission);
}

}  // namespace zorvell
