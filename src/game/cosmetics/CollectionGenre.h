#pragma once
// CollectionGenre: one skin category of the collection screen, spread over its
// pages of slots. It mirrors the skin collection: slot i shows skin i of the
// list (slots beyond the list stay hidden, skins beyond the slots get none),
// locked skins show their lock cover, the selected skin's slot is outlined,
// and a tap on an unlocked slot selects that skin in the collection (which
// stores it). Unlocks made elsewhere (the award panel) lift the lock covers at
// once, also while the screen is hidden.
//
// At its first frame: Init with the collection's list, states and selection;
// SelectItem follows the collection's selection and the taps; SetUnlockState
// follows the states; the taps reach SkinCollection::Select. Every
// subscription ends with the genre's object.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "game/cosmetics/CollectionPage.h"
#include "game/cosmetics/PlayerSkinSet.h"
#include "game/cosmetics/SkinSetCollection.h"

namespace zorvell {

class SkinCollection;

class CollectionGenre final : public engine::Component {
    ENGINE_COMPONENT(CollectionGenre)
public:
    CollectionGenre() = default;

    /// The skin collection shown.
    engine::Ref<::zorvell::SkinCollection> SkinCollection;
    /// The pages in order; their slots, page by page, form one sequence.
    std::vector<engine::Ref<CollectionPage>> Pages;

    /// Skin ids chosen on any page.
    engine::Observable<int> OnSelected() const { return _selectSbj.AsObservable(); }

    /// Fills the slots from the list, the states and the selection.
    void Init(const std::vector<PlayerSkinSet>& skinSetList, const SkinStates& unlockedStates,
              int selectedId);
    /// Outlines exactly the slots showing `selectedId`, on every page.
    void SelectItem(int selectedId);
    /// Shows each filled slot whose skin has an entry in `dic`, locked or not as it says; hides the others.
    void SetUnlockState(const SkinStates& dic);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("SkinCollection", SkinCollection);
        v.Field("Pages", Pages);
    }

protected:
    void Start() override;

private:
    /// Every slot of every page, in order.
    std::vector<CollectionItem*> Slots() const;

    engine::Subject<int> _selectSbj;
    /// Slots that Init gave a skin (the first ones of Slots()).
    std::size_t _filledSlots = 0;
};

}  // namespace zorvell
