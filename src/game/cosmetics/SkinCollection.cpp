/*
 * Keeps one live skin collection: Awake destroys a duplicate's game object before its states are
 * created, and OnDestroy closes the states.
 */
#include "game/cosmetics/SkinCollection.h"

#include "engine/core/Engine.h"

namespace zorvell {

void SkinCollection::Awake() {
    if (SkinCollection* live = Singleton.Get(); live && live != this) {
        engine::Engine::Destroy(GetGameObject());
        return;
    }
    Singleton = this;
    _states.Create({TYPE_NAME, &_skinSets, _unlockStatePrefsKey, _selectedIndexPrefsKey});
}

void SkinCollection::OnDestroy() {
    _states.Close();
}

}  // namespace zorvell
