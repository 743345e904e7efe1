/*
 * Keeps two images on the selected skin's sprite by following the selection stream of the shared
 * collection.
 */
#include "game/cosmetics/SkinImageSetter.h"

#include "engine/log/Log.h"

namespace zorvell {

// Subscribing delivers the current id at once, so the images are set during Awake. An empty list
// gets no subscription, as its id 0 would only log an error.
void SkinImageSetter::Awake() {
    _states.Create({TYPE_NAME, &_skinSets, _unlockStatePrefsKey, _selectedIndexPrefsKey});
    // Subscribed after the store write of the selection, so every id is stored first.
    if (!_skinSets.empty())
        _states.OnSelectedIdChanged().Subscribe([this](int id) { ShowSelected(id); }).AddTo(_images);
}

void SkinImageSetter::OnDestroy() {
    // The subscription captures this component, so it must end with it.
    _images.Dispose();
    _states.Close();
}

void SkinImageSetter::ShowSelected(int id) {
    const SkinImageSet* set = _states.SkinSetDic().count(id) ? _states.SkinSetDic().at(id) : nullptr;
    if (!set) {
        engine::Log::Error("SkinImageSetter: skin {} is not listed; the images keep their sprite", id);
        return;
    }
    if (engine::Image* target = _targetSkin.Get()) target->SetSprite(set->Applyed);
    if (engine::Image* button = _collectionSkinBtnImage.Get()) button->SetSprite(set->Applyed);
}

}  // namespace zorvell
