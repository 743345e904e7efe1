#pragma once
// SkinImageShowcase: drives a SkinImageSetter in the skins showcase scene
// (assets/scenes/SkinsShowcase.json), where nothing of the game does: each
// click of its button unlocks and selects the setter's next skin, round the
// list, and the label names the selected one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace zorvell {

class SkinImageSetter;

class SkinImageShowcase final : public engine::Component {
    ENGINE_COMPONENT(SkinImageShowcase)
public:
    SkinImageShowcase() = default;

    /// Unlocks and selects the skin after the selected one (the first after the last).
    void ShowNext();

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_setter", _setter);
        v.Field("_nextBtn", _nextBtn);
        v.Field("_label", _label);
    }

protected:
    void Start() override;

private:
    engine::Ref<SkinImageSetter> _setter;
    engine::Ref<engine::Button> _nextBtn;
    engine::Ref<engine::Text> _label;
};

}  // namespace zorvell
