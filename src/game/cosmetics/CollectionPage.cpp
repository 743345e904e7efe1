/*
 * Merges the taps of the page's slots into one subject, each slot being subscribed once, at Start.
 */
#include "game/cosmetics/CollectionPage.h"

#include "engine/reactive/AddTo.h"

namespace zorvell {

void CollectionPage::Start() {
    for (const engine::Ref<CollectionItem>& slot : _Items)
        if (CollectionItem* item = slot.Get())
            item->OnButtonTapped().Subscribe([this](int id) { SelectSbj.OnNext(id); }).AddTo(GetGameObject());
}

}  // namespace zorvell
