/*
 * Names the component types of this folder to the registry passed in, one Register call per type;
 * a new component needs its header and a call here for this function to cover it.
 */
#include "game/cosmetics/CosmeticsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/cosmetics/CollectionGenre.h"
#include "game/cosmetics/CollectionItem.h"
#include "game/cosmetics/CollectionList.h"
#include "game/cosmetics/CollectionPage.h"
#include "game/cosmetics/CollectionPageFlipper.h"
#include "game/cosmetics/ColorThemeSetter.h"
#include "game/cosmetics/EffectManager.h"
#include "game/cosmetics/PresentProgress.h"
#include "game/cosmetics/SkinCollection.h"
#include "game/cosmetics/SkinGetPanel.h"
#include "game/cosmetics/SkinImageSetter.h"
#include "game/cosmetics/SkinImageShowcase.h"

namespace zorvell {

// PlayerSkinSet and MaterialColorSet get no call because they are plain records read as part of a
// component's data, not types derived from engine::Component.
void RegisterCosmeticsComponents(engine::ComponentRegistry& registry) {
    registry.Register<SkinCollection>();
    registry.Register<SkinImageSetter>();
    registry.Register<SkinImageShowcase>();
    registry.Register<CollectionList>();
    registry.Register<CollectionGenre>();
    registry.Register<CollectionPage>();
    registry.Register<CollectionItem>();
    registry.Register<CollectionPageFlipper>();
    registry.Register<PresentProgress>();
    registry.Register<SkinGetPanel>();
    registry.Register<ColorThemeSetter>();
    registry.Register<EffectManager>();
}

}  // namespace zorvell
