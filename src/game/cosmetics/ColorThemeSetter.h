#pragma once
// ColorThemeSetter: recolours the shared materials of the background and of
// the door (door, knob, frame line) with the colour theme of a level. Every
// object that uses one of these materials changes at once.
//
// Level n uses theme ((n − 1) ÷ _levelSpan) mod (number of themes): with a
// span of 2 and four themes, levels 1–2 theme 0, 3–4 theme 1, … 9–10 theme 0.
//
//   if (ColorThemeSetter* themes = _colorThemeSetter.Get()) themes->SetColor(level);
//
// Bad authoring does no harm: a span below 1 counts as 1, a damaged negative
// level still lands on a theme (floored modulo), and an empty theme list
// changes nothing and logs an error. Absent materials are skipped.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/cosmetics/StageColorSet.h"

namespace zorvell {

class ColorThemeSetter final : public engine::Component {
    ENGINE_COMPONENT(ColorThemeSetter)
public:
    ColorThemeSetter() = default;

    /// Applies the theme of `level` (1-based) to the four materials.
    void SetColor(int level);
    /// Index into the theme list for `level`; −1 when the list is empty.
    int ThemeIndex(int level) const;

    const std::vector<StageColorSet>& ColorSets() const { return _colorSets; }
    int LevelSpan() const { return _levelSpan; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_colorSets", _colorSets);
        v.Field("_bgMat", _bgMat);
        v.Field("_doorMat", _doorMat);
        v.Field("_doorKnobMat", _doorKnobMat);
        v.Field("_doorLineMat", _doorLineMat);
        v.Field("_levelSpan", _levelSpan);
    }

protected:
    void Start() override;

private:
    static void SetMaterialColor(engine::Material* mat, const MaterialColorSet& colorSet);

    std::vector<StageColorSet> _colorSets;
    engine::AssetRef<engine::Material> _bgMat;
    engine::AssetRef<engine::Material> _doorMat;
    engine::AssetRef<engine::Material> _doorKnobMat;
    engine::AssetRef<engine::Material> _doorLineMat;
    int _levelSpan = 2;
};

}  // namespace zorvell
