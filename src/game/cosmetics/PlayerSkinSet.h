#pragma once
// PlayerSkinSet: one skin of the skin collection, an authored record. Its
// `Skin` is a complete player template ("Skins/Skin_03": the base player plus
// a look), instantiated by the stage in place of the placeholder.
// Excerpt of scenes/GameScene.json:
//   { "Id": 3, "Skin": { "template": "Skins/Skin_03", "component": "Player" },
//     "CollectionIcon": "icons/Skins/Skin_03.png" }

#include "engine/core/AssetRef.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/characters/Player.h"

namespace zorvell {

struct PlayerSkinSet {
    /// Unique within the list: the key of the unlock states and the stored selection.
    int Id = 0;
    /// The player that plays the levels while this skin is selected.
    engine::Ref<Player> Skin;
    /// The skin's icon on the collection screen.
    engine::AssetRef<engine::Sprite> CollectionIcon;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("Id", Id);
        v.Field("Skin", Skin);
        v.Field("CollectionIcon", CollectionIcon);
    }
};

}  // namespace zorvell
