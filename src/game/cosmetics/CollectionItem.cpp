/*
 * Drives one slot's button, icon, lock cover and outline. Each part is optional: a setter skips a
 * reference that is not set.
 */
#include "game/cosmetics/CollectionItem.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Operators.h"
#include "engine/ui/Image.h"

namespace zorvell {

engine::Observable<int> CollectionItem::OnButtonTapped() {
    engine::Button* button = Button.Get();
    if (!button) return {};
    // The id is read at the click, so a subscription made before the genre assigns ItemId still
    // emits the right one. The Where step must come first, as Select dereferences the slot.
    const engine::Ref<CollectionItem> self(this);
    return button->OnClickAsObservable()
        .Where([self](engine::Unit) { return self.Get() != nullptr; })
        .Select([self](engine::Unit) { return self.Get()->ItemId; });
}

void CollectionItem::SetIcon(const engine::AssetRef<engine::Sprite>& sprite) {
    engine::Button* button = Button.Get();
    if (!button) return;
    // A target graphic that is missing or not an Image leaves the icon unchanged.
    if (auto* image = dynamic_cast<engine::Image*>(button->TargetGraphic())) image->SetSprite(sprite);
}

void CollectionItem::SetSkinActive(bool active) {
    _isActive = active;
    if (engine::GameObject* cover = _lockSurface.Get()) cover->SetActive(!active);
    if (engine::Button* button = Button.Get()) button->SetInteractable(_isActive);
}

void CollectionItem::SetSelected(bool selected) {
    if (engine::Outline* frame = outline.Get()) frame->SetEnabled(selected);
}

}  // namespace zorvell
