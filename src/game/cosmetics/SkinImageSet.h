#pragma once
// SkinImageSet: one skin of the flat-image twin (SkinImageSetter), an
// authored record of sprites. Only `Id` and `Applyed` are read by code.

#include "engine/core/AssetRef.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Sprite.h"

namespace zorvell {

struct SkinImageSet {
    /// Unique within the list: the key of the unlock states and the stored selection.
    int Id = 0;
    /// Shown on the setter's two images while this skin is selected.
    engine::AssetRef<engine::Sprite> Applyed;
    /// The skin's icon for a collection view (authored data only).
    engine::AssetRef<engine::Sprite> CollectionIcon;
    /// The skin's picture for a gift page (authored data only).
    engine::AssetRef<engine::Sprite> GiftPageSprite;
    /// An authored flag (no code reads it).
    bool IsUnlocked = false;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("Id", Id);
        v.Field("Applyed", Applyed);
        v.Field("CollectionIcon", CollectionIcon);
        v.Field("GiftPageSprite", GiftPageSprite);
        v.Field("IsUnlocked", IsUnlocked);
    }
};

}  // namespace zorvell
