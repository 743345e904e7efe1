#pragma once
// CollectionItem: one slot of the collection screen. It shows a skin's icon
// on its button, a lock cover while the skin is locked (the button then
// ignores taps), and an outline while the skin is selected. The genre fills
// it (CollectionGenre::Init) and names its object "CollectionItem_<id>", the
// name input scripts tap.
//
//   item.OnButtonTapped().Subscribe([](int id) { ... });   // the id at the click
//   item.SetSkinActive(unlocked);

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Sprite.h"

namespace zorvell {

class CollectionItem final : public engine::Component {
    ENGINE_COMPONENT(CollectionItem)
public:
    /// Prefix of the slot's object name once it shows a skin ("CollectionItem_3").
    static constexpr const char* NAME_PREFIX = "CollectionItem_";

    CollectionItem() = default;

    /// The id of the skin in this slot (set by the genre).
    int ItemId = 0;
    /// True while the slot's skin is unlocked.
    bool IsActive() const { return _isActive; }
    /// The slot's button; its target image shows the skin icon.
    engine::Ref<engine::Button> Button;
    /// Enabled only on the selected skin's slot.
    engine::Ref<engine::Outline> outline;

    /// Each click of the button: the slot's ItemId at the moment of the click.
    engine::Observable<int> OnButtonTapped();
    /// Shows `sprite` on the button's image.
    void SetIcon(const engine::AssetRef<engine::Sprite>& sprite);
    /// Unlocked: no lock cover and an interactable button; locked: the reverse.
    void SetSkinActive(bool active);
    /// Shows or hides the outline.
    void SetSelected(bool selected);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("ItemId", ItemId);
        v.Field("Button", Button);
        v.Field("outline", outline);
        v.Field("_lockSurface", _lockSurface);
    }

private:
    bool _isActive = false;
    engine::Ref<engine::GameObject> _lockSurface;
};

}  // namespace zorvell
