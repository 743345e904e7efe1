/*
 * Keeps a sequence of slots in step with a skin collection and passes taps back to it. Start fills
 * the slots once from the current state, then subscribes to later changes. Taps travel from the
 * pages through _selectSbj, which first moves the outline and then calls Select on the collection.
 * Init must run before SetUnlockState has any effect, because it sets the number of filled slots.
 */
#include "game/cosmetics/CollectionGenre.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reactive/AddTo.h"
#include "game/cosmetics/SkinCollection.h"

namespace zorvell {

void CollectionGenre::Start() {
    ::zorvell::SkinCollection* skins = SkinCollection.Get();
    if (!skins) {
        engine::Log::Warning("CollectionGenre {}: no skin collection; the slots stay empty",
                             GetGameObject().Name());
        return;
    }
    engine::GameObject& owner = GetGameObject();
    // Without any states yet, an empty map is passed, so every filled slot starts out locked.
    Init(skins->SkinSetList(), skins->UnlockedStates() ? *skins->UnlockedStates() : SkinStates{},
         skins->SelectedSkinId());
    // Tied to the genre, not to the collection: a genre that goes stops listening.
    skins->OnSelectedIdChanged().Subscribe([this](int id) { SelectItem(id); }).AddTo(owner);
    _selectSbj.Subscribe([this](int id) { SelectItem(id); }).AddTo(owner);
    skins->OnUnlockedStatesChanged()
        .Subscribe([this](const SkinStatesPtr& states) { SetUnlockState(*states); })
        .AddTo(owner);
    // The handler holds a Ref instead of the raw pointer, because the collection may be destroyed
    // while this genre still lives.
    const engine::Ref<::zorvell::SkinCollection> collection(skins);
    _selectSbj
        .Subscribe([collection](int id) {
            if (::zorvell::SkinCollection* live = collection.Get()) live->Select(id);
        })
        .AddTo(owner);
}

// Collected anew on each call, skipping pages and slots that are gone. With pages of 6 and 4
// slots, index 6 is the first slot of the second page.
std::vector<CollectionItem*> CollectionGenre::Slots() const {
    std::vector<CollectionItem*> slots;
    for (const engine::Ref<CollectionPage>& page : Pages)
        if (CollectionPage* live = page.Get())
            for (const engine::Ref<CollectionItem>& item : live->Items())
                if (CollectionItem* slot = item.Get()) slots.push_back(slot);
    return slots;
}

// Meant to run once, as each call adds another subscription to every page. Five skins on three
// slots fill three; two skins leave the third slot hidden.
void CollectionGenre::Init(const std::vector<PlayerSkinSet>& skinSetList, const SkinStates& unlockedStates,
                           int selectedId) {
    const std::vector<CollectionItem*> slots = Slots();
    for (CollectionItem* slot : slots) slot->GetGameObject().SetActive(false);
    const std::size_t shown = std::min(skinSetList.size(), slots.size());
    _filledSlots = shown;
    for (std::size_t i = 0; i < shown; ++i) {
        CollectionItem& slot = *slots[i];
        const PlayerSkinSet& set = skinSetList[i];
        slot.ItemId = set.Id;
        slot.GetGameObject().SetName(CollectionItem::NAME_PREFIX + std::to_string(set.Id));
        slot.SetIcon(set.CollectionIcon);
        slot.GetGameObject().SetActive(true);
        if (engine::Outline* outline = slot.outline.Get()) outline->SetEnabled(slot.ItemId == selectedId);
        auto state = unlockedStates.find(slot.ItemId);
        // A skin without an entry counts as locked here but stays visible, whereas SetUnlockState
        // hides it.
        slot.SetSkinActive(state != unlockedStates.end() && state->second);
    }
    for (const engine::Ref<CollectionPage>& page : Pages)
        if (CollectionPage* live = page.Get())
            live->OnSelected()
                .Subscribe([this](int id) { _selectSbj.OnNext(id); })
                .AddTo(live->GetGameObject());
}

// Visits the slots of all pages, so an outline left on another page goes out too. An id that no
// slot shows clears every outline.
void CollectionGenre::SelectItem(int selectedId) {
    for (CollectionItem* slot : Slots())
        if (engine::Outline* outline = slot->outline.Get()) outline->SetEnabled(slot->ItemId == selectedId);
}

void CollectionGenre::SetUnlockState(const SkinStates& dic) {
    const std::vector<CollectionItem*> slots = Slots();
    // Slots Init left without a skin stay hidden, whatever id they were authored with.
    for (std::size_t i = 0; i < slots.size() && i < _filledSlots; ++i) {
        CollectionItem* slot = slots[i];
        auto state = dic.find(slot->ItemId);
        // With {1: true, 2: false} and slots for skins 1, 2 and 3, slot 1 is open, slot 2 is
        // covered and slot 3 disappears.
        slot->GetGameObject().SetActive(state != dic.end());
        slot->SetSkinActive(state != dic.end() && state->second);
    }
}

}  // namespace zorvell
