#pragma once
// SkinImageSetter: the flat-image twin of SkinCollection. The same ordered
// list, unlock states and selection, persisted the same way under its own two
// keys, but each skin is a set of sprites, and the selected skin's `Applyed`
// sprite is shown on two UI images (a target image and the image of a
// collection button) from creation on. Independent of SkinCollection; no
// singleton, every instance runs all steps (two instances must not share keys:
// the second then writes nothing, see SkinSetCollection.h).
//
//   setter.Select(2);   // both images show skin 2's Applyed sprite; stored
//
// A selection without a listed set (an unlisted Select) leaves both images as
// they are, with an error line.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/cosmetics/SkinImageSet.h"
#include "game/cosmetics/SkinSetCollection.h"

namespace zorvell {

class SkinImageSetter final : public engine::Component {
    ENGINE_COMPONENT(SkinImageSetter)
public:
    SkinImageSetter() = default;

    const std::vector<SkinImageSet>& SkinSetList() const { return _states.SkinSetList(); }
    const std::map<int, const SkinImageSet*>& SkinSetDic() const { return _states.SkinSetDic(); }
    int SelectedSkinId() const { return _states.SelectedSkinId(); }
    /// The selected set; null when the selected id has none.
    const SkinImageSet* SelectedSkin() const { return _states.SelectedSkin(); }
    /// The current unlock states (never change them); null with an empty list.
    const SkinStatesPtr& UnlockedStates() const { return _states.UnlockedStates(); }
    /// The first listed skin still locked; null when every listed skin is unlocked.
    const SkinImageSet* NextSkin() const { return _states.NextSkin(); }

    engine::Observable<int> OnSelectedIdChanged() const { return _states.OnSelectedIdChanged(); }
    engine::Observable<const SkinImageSet*> OnSelectedSkinChanged() const {
        return _states.OnSelectedSkinChanged();
    }
    engine::Observable<SkinStatesPtr> OnUnlockedStatesChanged() const {
        return _states.OnUnlockedStatesChanged();
    }
    engine::Observable<const SkinImageSet*> OnNextSkinChanged() const { return _states.OnNextSkinChanged(); }

    /// Marks the skin unlocked (saved and delivered, also when it was unlocked already).
    void Unlock(int skinId) { _states.Unlock(skinId); }
    /// Selects the skin; nothing happens when it is the selected one.
    void Select(int skinId) { _states.Select(skinId); }
    /// True when every listed skin is unlocked.
    bool IsUnlockCompleted() const { return _states.IsUnlockCompleted(); }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_unlockStatePrefsKey", _unlockStatePrefsKey);
        v.Field("_selectedIndexPrefsKey", _selectedIndexPrefsKey);
        v.Field("_skinSets", _skinSets);
        v.Field("_targetSkin", _targetSkin);
        v.Field("_collectionSkinBtnImage", _collectionSkinBtnImage);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Both images show the `Applyed` sprite of skin `id`.
    void ShowSelected(int id);

    std::string _unlockStatePrefsKey;
    std::string _selectedIndexPrefsKey;
    std::vector<SkinImageSet> _skinSets;
    engine::Ref<engine::Image> _targetSkin;
    engine::Ref<engine::Image> _collectionSkinBtnImage;
    SkinSetCollection<SkinImageSet> _states;
    engine::CompositeSubscription _images;
};

}  // namespace zorvell
