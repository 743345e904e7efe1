// The flat-image twin: the same states and selection under its own keys, the
// selected skin's sprite on two images.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "engine/ui/Image.h"

using namespace zorvell;
using States = std::map<int, bool>;

namespace {

// Builds a small scene from inline JSON and checks a SkinImageSetter by what its two images show
// and what lands in the saved prefs. Setter() has to run before Shown(), because it creates the
// objects and fills the target and button pointers. Selection is followed through the
// ImageSelected key and unlocking through ImageUnlocks, next to a SkinCollection that keeps its
// own states.
class SkinImageSetterTest : public test::SkinFixture {
protected:
    SkinImageSetter* Setter() {
        engine::GameObject& root = Build(nlohmann::json::parse(R"({
          "name": "Images",
          "components": [ { "type": "SkinImageSetter", "fields": {
              "_unlockStatePrefsKey": "ImageUnlocks", "_selectedIndexPrefsKey": "ImageSelected",
              "_skinSets": [ { "Id": 1, "Applyed": "ui/circle" }, { "Id": 2, "Applyed": "ui/pill" },
                             { "Id": 3, "Applyed": "ui/rounded" } ],
              "_targetSkin": { "ref": "Images/Target", "component": "Image" },
              "_collectionSkinBtnImage": { "ref": "Images/Button", "component": "Image" } } } ],
          "children": [ { "name": "Target", "components": [ { "type": "Image" } ] },
                        { "name": "Button", "components": [ { "type": "Image" } ] } ] })"));
        target = root.GetTransform().Find("Target")->GetGameObject().GetComponent<engine::Image>();
        button = root.GetTransform().Find("Button")->GetGameObject().GetComponent<engine::Image>();
        return root.GetComponent<SkinImageSetter>();
    }
    std::string Shown(const engine::Image* image) { return image->GetSprite().Path(); }

    engine::Image* target = nullptr;
    engine::Image* button = nullptr;
};

TEST_F(SkinImageSetterTest, BothImagesShowTheSelectedSkinFromCreationOn) {
    SkinImageSetter* setter = Setter();
    EXPECT_EQ(Shown(target), "ui/circle");
    EXPECT_EQ(Shown(button), "ui/circle");
    // Nothing has called Select yet, so skin 1 is both shown and saved by creation alone.
    EXPECT_EQ(Save().GetInt("ImageSelected"), 1);

    setter->Select(3);
    EXPECT_EQ(Shown(target), "ui/rounded");
    EXPECT_EQ(Shown(button), "ui/rounded");
    EXPECT_EQ(Save().GetInt("ImageSelected"), 3);

    // Clearing the sprite by hand exposes a needless re-apply: "ui/rounded" would come back if
    // Select(3) set the images again.
    target->SetSprite({});
    setter->Select(3);  // the selected one: nothing changes
    EXPECT_EQ(Shown(target), "");

    setter->Select(42);  // no such skin: the images keep what they show
    // Only the button can prove this, since the target was emptied above.
    EXPECT_EQ(Shown(button), "ui/rounded");
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "skin 42 is not listed"));
}

TEST_F(SkinImageSetterTest, UnlockSavesUnderItsOwnKeyAndLeavesTheSkinCollectionAlone) {
    SkinCollection* skins = Collection({1, 2, 3});
    SkinImageSetter* setter = Setter();
    setter->Unlock(2);
    // Skin 1 is unlocked in both maps without a call, so skin 2 is the entry that tells the two
    // keys apart.
    EXPECT_EQ(Stored("ImageUnlocks"), (States{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(Stored(), (States{{1, true}, {2, false}, {3, false}}));
    EXPECT_FALSE(skins->UnlockedStates()->at(2));

    Restart();  // a second start reads it back
    EXPECT_EQ(Setter()->UnlockedStates()->at(2), true);
}

}  // namespace
