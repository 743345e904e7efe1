// Reading object entries: every value form, defaults, objects made from
// templates, and dumps that read back.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/JsonValues.h"

using namespace engine;
using namespace engine::test;

namespace {

using TemplateFormat = AssetFiles;

// Writes each value in one of its accepted forms and reads it back from the component. Fields left
// out of the file, such as offset, must keep what the component's own initialiser gave them.
TEST_F(TemplateFormat, ReadsEveryValueFormAndKeepsInitialisersOfMissingFields) {
    WriteTemplate("Parts/Board", R"json({
      "name": "Board", "layer": 8, "tag": "Cuttable", "active": false,
      "transform": { "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": 2 },
      "components": [
        { "type": "TestBoard", "enabled": false, "fields": {
            "cuttable": false, "cuts": 4.0, "length": 2.5, "label": "oak", "anchor": [0.5, 1],
            "color": [0.2, 0.4, 0.6], "tilt": [0, 90, 0], "kind": 2, "ids": [1, 2, 3],
            "spring": { "power": 9 }, "springs": [ { "count": 2 }, { "power": 3, "count": 1 } ] } },
        { "type": "TestHinge" }
      ],
      "children": [ { "name": "Axis", "transform": { "position": [0, 1, 0] } }, { "name": "Tip" } ]
    })json");
    const GameObject* root = Assets::LoadTemplate("Parts/Board");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Board");
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_EQ(root->Tag(), "Cuttable");
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_TRUE(root->IsDetached());
    const Transform& t = root->GetTransform();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of comparing the components.
    EXPECT_NEAR(glm::abs(glm::dot(t.LocalRotation(), EulerToQuat({10, 20, 30}))), 1.0f, 1e-6f);
    // A single number for scale applies to all three axes.
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));

    const auto* board = root->GetComponent<TestBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->Enabled());
    EXPECT_FALSE(board->cuttable);
    // Written as 4.0 in the file: a number with no fraction is accepted for an integer field.
    EXPECT_EQ(board->cuts, 4);
    EXPECT_EQ(board->length, 2.5f);
    EXPECT_EQ(board->label, "oak");
    EXPECT_EQ(board->anchor, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(board->offset, glm::vec3(1, 2, 3));  // not in the file: initialiser
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(board->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    const glm::vec3 facing = board->tilt * glm::vec3(0, 0, 1);  // yaw 90 faces +x
    EXPECT_NEAR(facing.x, 1.0f, 1e-6f);
    // The file gives the enum as its number, 2.
    EXPECT_EQ(board->kind, BoardKind::Glass);
    EXPECT_EQ(board->ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board->spring.power, 9.0f);
    // The file names only power in this record, so count keeps its initialiser.
    EXPECT_EQ(board->spring.count, 0);
    ASSERT_EQ(board->springs.size(), 2u);
    // The same holds for records in a list: the first entry gives only count, so its power stays
    // at the initial 1.
    EXPECT_EQ(board->springs[0].power, 1.0f);
    EXPECT_EQ(board->springs[0].count, 2);
    EXPECT_EQ(board->springs[1].power, 3.0f);
    // This component has no "fields" at all, which leaves its anchor at the initial 0.5.
    EXPECT_EQ(root->GetComponent<TestHinge>()->anchor, 0.5f);

    ASSERT_EQ(t.ChildCount(), 2u);
    EXPECT_EQ(t.GetChild(0).GetGameObject().Name(), "Axis");
    EXPECT_EQ(t.GetChild(0).LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(t.GetChild(1).GetGameObject().Name(), "Tip");
    // Nothing in this file may be reported as an error, so a value that was complained about but
    // still read would fail here.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Every key of an entry is optional, so an empty object must load without failing and give the
// defaults checked here.
TEST_F(TemplateFormat, AnEmptyEntryIsADefaultObject) {
    WriteTemplate("Empty", "{}");
    const GameObject* root = Assets::LoadTemplate("Empty");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "GameObject");
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_EQ(root->Tag(), "Untagged");
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(0));
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(root->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_TRUE(root->Components().empty());
}

// Calls the value readers directly, with no file or component between, to pin down forms that are
// awkward to reach through a template.
TEST(JsonValueForms, ColoursScalesAndNumbers) {
    struct Case {
        const char* text;
        glm::vec4 colour;
    };
    // In the text form each pair of hex digits is one channel over 255: in "#FF8000" the 80 is
    // 128, giving 128/255 for green. Six digits leave alpha at 1, and eight give it in the last
    // pair.
    for (const Case& c :
         {Case{"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}}, Case{"[0, 0, 0, 0.5]", {0, 0, 0, 0.5f}},
          Case{"\"#FF8000\"", {1, 128 / 255.0f, 0, 1}}, Case{"\"#00000080\"", {0, 0, 0, 128 / 255.0f}}}) {
        // Starts at -1, which no case expects, so a channel that the reader left unset would show
        // up.
        glm::vec4 read(-1);
        std::string error;
        EXPECT_TRUE(ReadVec4(nlohmann::json::parse(c.text), read, error)) << c.text << ": " << error;
        EXPECT_EQ(read, c.colour) << c.text;
    }
    glm::vec3 scale;
    std::string error;
    ASSERT_TRUE(ReadScale(nlohmann::json(3), scale, error));
    EXPECT_EQ(scale, glm::vec3(3));
    int whole = 0;
    EXPECT_TRUE(ReadInt(nlohmann::json(-2.0), whole, error));
    EXPECT_EQ(whole, -2);
    // This is 2 to the power 32, one past what 32 bits can hold. Cutting it down would silently
    // give 0, so it must be refused instead.
    EXPECT_FALSE(ReadInt(nlohmann::json(4294967296LL), whole, error));
    EXPECT_EQ(whole, -2);  // a failed read leaves the value
    // Widened to a double, 0.1f would print as 0.10000000149011612. The short form keeps dumps
    // readable and still reads back to the same float.
    EXPECT_EQ(FloatJson(0.1f).dump(), "0.1");
    // A whole number is written without ".0", which a plain double in the JSON library would get.
    EXPECT_EQ(FloatJson(2.0f).dump(), "2");
}

// A stage built from board templates: each copy gets its own fields and
// hinges, overrides apply, and paths reach into the copies.
TEST_F(TemplateFormat, ObjectsMadeFromTemplatesCopyThenOverride) {
    // The inner reference is written with the template's own root name, "Board/Left". The first
    // copy below is renamed to Board_1, so the reference has to follow the object and not the
    // name.
    WriteTemplate("Parts/Board", R"json({
      "name": "Board", "layer": 8, "transform": { "scale": [3, 0.2, 1] },
      "components": [ { "type": "TestBoard", "fields": {
          "length": 2, "LeftJoint": { "ref": "Board/Left", "component": "TestHinge" } } } ],
      "children": [ { "name": "Left", "components": [ { "type": "TestHinge", "fields": { "anchor": 0.1 } } ] } ]
    })json");
    // Board_1 changes a field, adds a component and adds a child. The second entry has no name, so
    // it takes the template's, and the path "Stage_001/Board" in the root's list must find it
    // under that name.
    WriteTemplate("Stages/Stage_001", R"json({
      "name": "Stage_001",
      "components": [ { "type": "TestBoard", "fields": {
          "neighbours": [ { "ref": "Stage_001/Board_1" }, { "ref": "Stage_001/Board" } ],
          "LeftJoint": { "ref": "Stage_001/Board_1/Left", "component": "TestHinge" } } } ],
      "children": [
        { "name": "Board_1", "template": "Parts/Board", "transform": { "position": [5, 0, 0] },
          "components": [ { "type": "TestBoard", "fields": { "cuts": 9 } },
                          { "type": "TestHinge", "fields": { "anchor": 0.7 } } ],
          "children": [ { "name": "Extra" } ] },
        { "template": "Parts/Board", "layer": 9 }
      ]
    })json");
    const GameObject* stage = Assets::LoadTemplate("Stages/Stage_001");
    ASSERT_NE(stage, nullptr);
    const GameObject& first = stage->GetTransform().GetChild(0).GetGameObject();
    const GameObject& second = stage->GetTransform().GetChild(1).GetGameObject();
    EXPECT_EQ(first.Name(), "Board_1");
    EXPECT_EQ(second.Name(), "Board");  // the template's root name
    EXPECT_EQ(first.Layer(), 8);
    // The entry's layer 9 replaces the template's 8, while the first copy, which names none, keeps
    // the 8.
    EXPECT_EQ(second.Layer(), 9);
    EXPECT_EQ(first.GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(first.GetTransform().LocalScale(), glm::vec3(3, 0.2f, 1));  // kept from the template

    const auto* board = first.GetComponent<TestBoard>();
    // An entry naming a component type that the template already has sets fields on that
    // component. A second TestBoard here would mean it had been added beside the first.
    ASSERT_EQ(first.GetComponents<TestBoard>().size(), 1u);  // set, not added
    EXPECT_EQ(board->length, 2.0f);
    EXPECT_EQ(board->cuts, 9);
    EXPECT_EQ(first.GetComponent<TestHinge>()->anchor, 0.7f);  // added: the root had none
    // The template's children come first and the entry's own follow, so Left is at 0 and Extra at
    // 1.
    ASSERT_EQ(first.GetTransform().ChildCount(), 2u);
    const GameObject& left = first.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(left.Name(), "Left");
    EXPECT_EQ(first.GetTransform().GetChild(1).GetGameObject().Name(), "Extra");
    EXPECT_EQ(board->LeftJoint.Get(), left.GetComponent<TestHinge>());  // the copy's own hinge
    EXPECT_EQ(second.GetComponent<TestBoard>()->LeftJoint.Get(),
              second.GetTransform().GetChild(0).GetGameObject().GetComponent<TestHinge>());

    const auto* root = stage->GetComponent<TestBoard>();
    ASSERT_EQ(root->neighbours.size(), 2u);
    // The stage's root refers to objects that exist only once the copies are made, including Left
    // inside the first copy, so its paths must be resolved after the children are built.
    EXPECT_EQ(root->neighbours[0].Get(), board);
    EXPECT_EQ(root->neighbours[1].Get(), second.GetComponent<TestBoard>());
    EXPECT_EQ(root->LeftJoint.Get(), left.GetComponent<TestHinge>());
    const GameObject* part = Assets::LoadTemplate("Parts/Board");
    // The template never names cuts, so 3 is the component's initialiser; the 9 given to Board_1
    // must not have leaked back.
    EXPECT_EQ(part->GetComponent<TestBoard>()->cuts, 3);  // the template itself is untouched
}

// A skin is the base player plus a look: overrides reach children of the
// copy by path and merge into what the template gave them.
TEST_F(TemplateFormat, OverridesChangeChildrenOfTheCopyByPathAndMergeTheirFields) {
    // Model gives values to a number, a list and a record, so the overrides below can show how
    // each kind combines with what was there.
    WriteTemplate("Characters/Base", R"json({
      "name": "Base", "layer": 13,
      "components": [ { "type": "TestPlayer", "fields": { "speed": 2 } } ],
      "children": [ { "name": "Model", "components": [ { "type": "TestBoard", "fields": {
                        "length": 4, "ids": [1, 2], "spring": { "power": 5, "count": 3 } } } ],
                      "children": [ { "name": "Head" }, { "name": "Arm" } ] } ]
    })json");
    // An override's path starts below the copy's root ("Model/Arm"), while a reference starts with
    // the root's name as given here ("Skin/Model/Head/Hat"). The first override refers to Hat,
    // which only the last one adds, so references must wait until all overrides are applied.
    WriteTemplate("Skins/Red", R"json({
      "name": "Skin", "template": "Characters/Base",
      "overrides": [
        { "path": "Model", "components": [ { "type": "TestBoard", "fields": {
              "spring": { "power": 9 }, "ids": [7], "guide": { "ref": "Skin/Model/Head/Hat" } } } ] },
        { "path": "Model/Arm", "active": false, "transform": { "position": [0, 1, 0] } },
        { "path": "Model/Head", "children": [ { "name": "Hat", "components": [ { "type": "TestHinge" } ] } ] }
      ]
    })json");
    const GameObject* skin = Assets::LoadTemplate("Skins/Red");
    // The logged errors are printed on failure, since a null result alone does not say which
    // override was refused.
    ASSERT_NE(skin, nullptr) << testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_EQ(skin->Layer(), 13);
    EXPECT_EQ(skin->GetComponent<TestPlayer>()->speed, 2.0f);
    const GameObject& model = skin->GetTransform().GetChild(0).GetGameObject();
    ASSERT_EQ(model.GetComponents<TestBoard>().size(), 1u);  // set, not added
    const auto* look = model.GetComponent<TestBoard>();
    EXPECT_EQ(look->length, 4.0f);  // not named: the template's
    EXPECT_EQ(look->spring.power, 9.0f);
    EXPECT_EQ(look->spring.count, 3);           // a record merges field by field
    EXPECT_EQ(look->ids, std::vector<int>{7});  // a list replaces the whole list
    const Transform& head = model.GetTransform().GetChild(0);
    ASSERT_EQ(head.ChildCount(), 1u);
    // The new Hat is Head's only child, and guide in the first override must point at that very
    // object.
    EXPECT_EQ(look->guide.Get(), &head.GetChild(0).GetGameObject());  // paths reach what overrides added
    const Transform& arm = model.GetTransform().GetChild(1);
    EXPECT_FALSE(arm.GetGameObject().ActiveSelf());
    EXPECT_EQ(arm.LocalPosition(), glm::vec3(0, 1, 0));

    // The base is checked in three places the skin changed: the field of a record, an added child,
    // and the active flag. A change made on the template instead of the copy would show in one of
    // them.
    const GameObject* base = Assets::LoadTemplate("Characters/Base");
    const GameObject& baseModel = base->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(baseModel.GetComponent<TestBoard>()->spring.power, 5.0f);  // the template itself is untouched
    EXPECT_EQ(baseModel.GetTransform().GetChild(0).ChildCount(), 0u);
    EXPECT_TRUE(baseModel.GetTransform().GetChild(1).GetGameObject().ActiveSelf());
}

// Reads a template, dumps it, reads the dump and dumps again. The two dumps are compared, not the
// dump and the file, because a dump spells out things the file left to defaults.
TEST_F(TemplateFormat, ADumpReadsBackToTheSameTree) {
    WriteTemplate("Skins/Skin_01",
                  R"json({ "name": "Skin_01", "components": [ { "type": "TestPlayer" } ] })json");
    // Mixes the forms most likely to be lost on the way: a reference inside a record in a list, an
    // index, a null entry, a colour as text, a disabled component and an inactive child.
    WriteTemplate("Stages/Stage_002", R"json({
      "name": "Stage_002", "tag": "Stage", "transform": { "position": [0.1, -2, 0], "rotation": [0, 0, 45] },
      "components": [
        { "type": "TestSkinSet", "fields": { "Skin": { "template": "Skins/Skin_01" } } },
        { "type": "TestBoard", "fields": {
            "color": "#336699", "springs": [ { "target": { "ref": "Stage_002/Hinges" } } ],
            "RightJoint": { "ref": "Stage_002/Hinges", "component": "TestHinge", "index": 1 },
            "axis": { "ref": "Stage_002/Hinges" }, "neighbours": [ { "ref": "Stage_002" }, null ] } }
      ],
      "children": [ { "name": "Hinges", "active": false,
                      "components": [ { "type": "TestHinge" }, { "type": "TestHinge", "enabled": false } ] } ]
    })json");
    const GameObject* stage = Assets::LoadTemplate("Stages/Stage_002");
    ASSERT_NE(stage, nullptr);
    const nlohmann::json dump = Assets::ToJson(*stage);
    const auto& fields = dump["components"][1]["fields"];
    EXPECT_EQ(fields["RightJoint"],
              nlohmann::json::parse(R"({"ref": "Stage_002/Hinges", "component": "TestHinge", "index": 1})"));
    // The file gave only the path here; the dump adds the component, so the reference no longer
    // depends on the field's type to be understood.
    EXPECT_EQ(fields["axis"],
              nlohmann::json::parse(R"({"ref": "Stage_002/Hinges", "component": "Transform"})"));
    // The file does not mention LeftJoint, and an unset reference is dumped as null, which must be
    // readable again.
    EXPECT_EQ(fields["LeftJoint"], nullptr);
    // The target is on the root of the other template, so there is no "ref", only the template's
    // path and the component.
    EXPECT_EQ(dump["components"][0]["fields"]["Skin"],
              nlohmann::json::parse(R"({"template": "Skins/Skin_01", "component": "TestPlayer"})"));

    LoadErrors errors("dump");
    // Reads from text and not from a file, so "Stage_002" in the references means the root of the
    // tree being read, not the template loaded above.
    auto copy = Assets::ReadTemplateText(dump.dump(2), errors);
    ASSERT_NE(copy, nullptr) << (errors.Empty() ? "" : errors.Lines().front());
    EXPECT_EQ(Assets::ToJson(*copy), dump);
    // Equal dumps show equal paths, but not which tree a pointer leads to. This checks that the
    // reference lands on the second hinge of the new tree.
    EXPECT_EQ(copy->GetComponent<TestBoard>()->RightJoint.Get(),
              copy->GetTransform().GetChild(0).GetGameObject().GetComponents<TestHinge>()[1]);
}

}  // namespace
