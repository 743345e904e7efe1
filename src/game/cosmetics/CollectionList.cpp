/*
 * Switches the collection panel and its close button on and off together, driven by clicks on two
 * buttons.
 */
#include "game/cosmetics/CollectionList.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/AddTo.h"

namespace zorvell {

// Leaves the panel as the scene has it until the first click. The handlers capture this, so they
// are tied to the owning object.
void CollectionList::Start() {
    if (engine::Button* close = closeBtn.Get())
        close->OnClickAsObservable().Subscribe([this] { Show(false); }).AddTo(GetGameObject());
    if (engine::Button* open = openBtn.Get())
        open->OnClickAsObservable().Subscribe([this] { Show(true); }).AddTo(GetGameObject());
}

bool CollectionList::IsOpen() const {
    const engine::GameObject* panel = collectionPanel.Get();
    return panel && panel->ActiveSelf();
}

void CollectionList::Show(bool shown) {
    if (engine::GameObject* panel = collectionPanel.Get()) panel->SetActive(shown);
    if (engine::Button* close = closeBtn.Get()) close->GetGameObject().SetActive(shown);
}

}  // namespace zorvell
