// References in fields: by path within the file, by component type and
// index, to other templates, and how Instantiate treats them.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

// Two templates that cover the forms a reference can take. Door points into itself and into
// Skin_01, and Skin_01 also has an inner reference of its own, so copying can be checked for both.
class References : public AssetFiles {
protected:
    References() {
        WriteTemplate("Skins/Skin_01", R"json({
          "name": "Skin_01",
          "components": [ { "type": "TestPlayer", "fields": {
              "speed": 3, "hand": { "ref": "Skin_01/Hand", "component": "TestHinge" } } } ],
          "children": [ { "name": "Hand", "components": [ { "type": "TestHinge" } ] } ]
        })json");
        // Hinges has two components of one type, told apart by anchors 0.1 and 0.9, to exercise
        // "index". Frame puts a TestHinge ahead of its TestBox and TestBoard, so a reference
        // without "component" that simply took the first component would fail.
        WriteTemplate("Things/Door", R"json({
          "name": "Door",
          "components": [
            { "type": "TestBoard", "fields": {
                "LeftJoint": { "ref": "Door/Hinges", "component": "TestHinge" },
                "RightJoint": { "ref": "Door/Hinges", "component": "TestHinge", "index": 1 },
                "shape": { "ref": "Door/Frame" },
                "axis": { "ref": "Door/Hinges" },
                "guide": { "ref": "Door" },
                "neighbours": [ { "ref": "Door/Frame" }, null, { "ref": "Door" } ],
                "spring": { "target": { "template": "Skins/Skin_01", "ref": "Skin_01/Hand" } } } },
            { "type": "TestSkinSet", "fields": {
                "Skin": { "template": "Skins/Skin_01" },
                "skins": [ { "template": "Skins/Skin_01", "component": "TestPlayer" } ],
                "prefab": { "template": "Skins/Skin_01" } } }
          ],
          "children": [
            { "name": "Hinges", "components": [ { "type": "TestHinge", "fields": { "anchor": 0.1 } },
                                                { "type": "TestHinge", "fields": { "anchor": 0.9 } } ] },
            { "name": "Frame", "components": [ { "type": "TestHinge" }, { "type": "TestBox" },
                                               { "type": "TestBoard" } ] }
          ]
        })json");
    }
};

TEST_F(References, ResolveToObjectsComponentsAndTemplates) {
    const GameObject* door = Assets::LoadTemplate("Things/Door");
    ASSERT_NE(door, nullptr);
    // Loading the skin by its path must give the same object that Door's references led to, or the
    // pointer comparisons below could not hold.
    const GameObject* skin = Assets::LoadTemplate("Skins/Skin_01");
    ASSERT_NE(skin, nullptr);
    const GameObject& hinges = door->GetTransform().GetChild(0).GetGameObject();
    const GameObject& frame = door->GetTransform().GetChild(1).GetGameObject();
    const auto* board = door->GetComponent<TestBoard>();

    // Without "index" the first component of the named type is taken; index 1 takes the second, as
    // the next check shows.
    EXPECT_EQ(board->LeftJoint.Get(), hinges.GetComponents<TestHinge>()[0]);
    EXPECT_EQ(board->RightJoint.Get(), hinges.GetComponents<TestHinge>()[1]);
    EXPECT_EQ(board->shape.Get(),
              frame.GetComponent<TestBox>());  // first component deriving from the field's type
    // The type of the field decides what a bare path means: for axis it is the object's Transform,
    // for guide the object itself.
    EXPECT_EQ(board->axis.Get(), &hinges.GetTransform());
    EXPECT_EQ(board->guide.Get(), door);
    ASSERT_EQ(board->neighbours.size(), 3u);
    EXPECT_EQ(board->neighbours[0].Get(), frame.GetComponent<TestBoard>());
    // A null in a list keeps its place as an empty reference, so the entries after it do not
    // shift.
    EXPECT_EQ(board->neighbours[1].Get(), nullptr);
    // "Door" is the object holding this very component, so the entry refers back to the board that
    // owns the list.
    EXPECT_EQ(board->neighbours[2].Get(), board);
    // With "template" given, the path in "ref" starts at the other template's root, here Skin_01,
    // and not at Door.
    EXPECT_EQ(board->spring.target.Get(), &skin->GetTransform().GetChild(0).GetGameObject());

    // Another template is shared, not copied.
    const auto* skins = door->GetComponent<TestSkinSet>();
    // The skin is reached in three forms: by template alone with the component found from the
    // field's type, with the component named, and as the root object itself.
    EXPECT_EQ(skins->Skin.Get(), skin->GetComponent<TestPlayer>());
    ASSERT_EQ(skins->skins.size(), 1u);
    EXPECT_EQ(skins->skins[0].Get(), skin->GetComponent<TestPlayer>());
    EXPECT_EQ(skins->prefab.Get(), skin);
}

// A reference inside the copied tree must move to the matching object of the copy, or a copy would
// act on the template's parts. A reference that leaves the tree has no counterpart in the copy and
// must stay as it was.
TEST_F(References, InstantiateRemapsInnerReferencesAndKeepsOnesToOtherTemplates) {
    Engine engine;
    const GameObject* door = Assets::LoadTemplate("Things/Door");
    const GameObject* skin = Assets::LoadTemplate("Skins/Skin_01");
    ASSERT_NE(door, nullptr);
    GameObject& copy = engine.Instantiate(*door);
    const GameObject& hinges = copy.GetTransform().GetChild(0).GetGameObject();
    const auto* board = copy.GetComponent<TestBoard>();
    EXPECT_EQ(board->LeftJoint.Get(), hinges.GetComponents<TestHinge>()[0]);
    // The anchor of 0.9 confirms that it is the second hinge, with its field value copied along.
    EXPECT_EQ(board->RightJoint->anchor, 0.9f);
    EXPECT_EQ(board->RightJoint.Get(), hinges.GetComponents<TestHinge>()[1]);
    EXPECT_EQ(board->axis.Get(), &hinges.GetTransform());
    EXPECT_EQ(board->guide.Get(), &copy);
    // References inside a list are remapped too, including the one that points back at its own
    // component.
    EXPECT_EQ(board->neighbours[2].Get(), board);
    // Outer references stay on the other template.
    const auto* skins = copy.GetComponent<TestSkinSet>();
    EXPECT_EQ(skins->Skin.Get(), skin->GetComponent<TestPlayer>());
    EXPECT_EQ(board->spring.target.Get(), &skin->GetTransform().GetChild(0).GetGameObject());
    // Copying does not attach the template itself to the engine.
    EXPECT_TRUE(door->IsDetached());

    // The referenced skin is itself a template: its copy refers to its own hand.
    GameObject& player = engine.Instantiate(skins->Skin->GetGameObject());
    const auto* copiedPlayer = player.GetComponent<TestPlayer>();
    EXPECT_EQ(copiedPlayer->speed, 3.0f);
    EXPECT_EQ(copiedPlayer->hand.Get(),
              player.GetTransform().GetChild(0).GetGameObject().GetComponent<TestHinge>());
    // The copied player must not share the template's hand, or changing one would change the
    // other.
    EXPECT_NE(copiedPlayer->hand.Get(), skin->GetComponent<TestPlayer>()->hand.Get());
}

// A template field is written as a plain path string and holds a handle to the loaded template,
// unlike the reference objects used above.
TEST_F(References, TemplateFieldsLoadByPath) {
    WriteTemplate("Parts/Piece", R"json({ "name": "Piece", "components": [ { "type": "TestHinge" } ] })json");
    WriteTemplate("Parts/Cutter",
                  R"json({ "name": "Cutter", "components": [ { "type": "TestBoard", "fields": {
        "piece": "Parts/Piece" } } ] })json");
    const GameObject* cutter = Assets::LoadTemplate("Parts/Cutter");
    ASSERT_NE(cutter, nullptr);
    const auto& piece = cutter->GetComponent<TestBoard>()->piece;
    // Must hold before the handle is dereferenced below.
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.Path(), "Parts/Piece");
    // The handle's root and a direct load of the same path give one and the same object.
    EXPECT_EQ(&piece->Root(), Assets::LoadTemplate("Parts/Piece"));

    Engine engine;
    GameObject& copy = engine.Instantiate(*cutter);
    EXPECT_EQ(copy.GetComponent<TestBoard>()->piece.Get(), piece.Get());  // the handle is shared
    // Makes an object through the copy's handle, which shows that the handle is still usable after
    // its owner was instantiated.
    GameObject& made = engine.Instantiate(copy.GetComponent<TestBoard>()->piece->Root());
    EXPECT_NE(made.GetComponent<TestHinge>(), nullptr);
    // A dump writes the handle back as its path, the same form it was read from.
    EXPECT_EQ(Assets::ToJson(*cutter)["components"][0]["fields"]["piece"], "Parts/Piece");
}

}  // namespace
