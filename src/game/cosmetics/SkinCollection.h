#pragma once
// SkinCollection: the single owner of the player's skins: which exist, in
// which order they are awarded, which are unlocked, and which is selected.
// Each skin's `Skin` is a complete player template; the stage instantiates the
// selected one in place of its placeholder at each level's first frame.
//
//   SkinCollection* skins = SkinCollection::Singleton.Get();
//   if (const PlayerSkinSet* set = skins->SelectedSkin()) ... set->Skin ...;
//   skins->OnSelectedIdChanged().Subscribe([](int id) { ... }).AddTo(owner);
//   skins->Unlock(next->Id); skins->Select(next->Id);
//
// Persisted under two scene-authored keys: the selected id (an integer) and
// the unlock states (PrefsUtility::SaveDict), both written at creation and on
// every change. A second collection destroys its own scene object at creation.
// The rules for bad data (an empty or repeated list, an unknown or mistyped
// stored selection, unreadable states, shared keys) are in SkinSetCollection.h.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/cosmetics/PlayerSkinSet.h"
#include "game/cosmetics/SkinSetCollection.h"

namespace zorvell {

class SkinCollection final : public engine::Component {
    ENGINE_COMPONENT(SkinCollection)
public:
    SkinCollection() = default;

    /// The live instance (absent when none, or once it is destroyed).
    static inline engine::Ref<SkinCollection> Singleton;

    const std::vector<PlayerSkinSet>& SkinSetList() const { return _states.SkinSetList(); }
    const std::map<int, const PlayerSkinSet*>& SkinSetDic() const { return _states.SkinSetDic(); }
    int SelectedSkinId() const { return _states.SelectedSkinId(); }
    /// The selected set; null when the selected id has none.
    const PlayerSkinSet* SelectedSkin() const { return _states.SelectedSkin(); }
    /// The current unlock states (never change them); null with an empty list.
    const SkinStatesPtr& UnlockedStates() const { return _states.UnlockedStates(); }
    /// The first listed skin still locked; null when every listed skin is unlocked.
    const PlayerSkinSet* NextSkin() const { return _states.NextSkin(); }

    engine::Observable<int> OnSelectedIdChanged() const { return _states.OnSelectedIdChanged(); }
    engine::Observable<const PlayerSkinSet*> OnSelectedSkinChanged() const {
        return _states.OnSelectedSkinChanged();
    }
    engine::Observable<SkinStatesPtr> OnUnlockedStatesChanged() const {
        return _states.OnUnlockedStatesChanged();
    }
    engine::Observable<const PlayerSkinSet*> OnNextSkinChanged() const { return _states.OnNextSkinChanged(); }

    /// Marks the skin unlocked (saved and delivered, also when it was unlocked already).
    void Unlock(int skinId) { _states.Unlock(skinId); }
    /// Selects the skin; nothing happens when it is the selected one.
    void Select(int skinId) { _states.Select(skinId); }
    /// True when every listed skin is unlocked.
    bool IsUnlockCompleted() const { return _states.IsUnlockCompleted(); }

    /// The store keys, as authored.
    const std::string& UnlockStatePrefsKey() const { return _unlockStatePrefsKey; }
    const std::string& SelectedIndexPrefsKey() const { return _selectedIndexPrefsKey; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_unlockStatePrefsKey", _unlockStatePrefsKey);
        v.Field("_selectedIndexPrefsKey", _selectedIndexPrefsKey);
        v.Field("_skinSets", _skinSets);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _unlockStatePrefsKey;
    std::string _selectedIndexPrefsKey;
    std::vector<PlayerSkinSet> _skinSets;
    SkinSetCollection<PlayerSkinSet> _states;
};

}  // namespace zorvell
