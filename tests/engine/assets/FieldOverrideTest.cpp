// Field overrides laid over a template as it is read: the command-line text,
// values that land on the copy (fields of template-made children, the
// transform, references in the file's own form), and every way an override
// can name nothing, each failing the load with a line that names it.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/FieldOverride.h"

using namespace engine;
using namespace engine::test;

namespace {

// The '=' is looked for first and the dots only to its left, so the dot in -0.5 splits nothing.
// Left of it the last two dots cut off field and component, and the rest is the path:
// "Board.001.TestBoard.label" gives "Board.001", "TestBoard" and "label".
TEST(FieldOverrideText, SplitsPathComponentFieldAndValue) {
    struct Case {
        const char* text;
        const char* path;
        const char* component;
        const char* field;
        nlohmann::json value;
    };
    // The expected values are JSON values, not text: {1, 2, 0} becomes an array, nullptr becomes
    // null, and the quoted "a=b" loses its quotes in parsing.
    const Case cases[] = {
        {"Plank.TestBoard.length=2.5", "Plank", "TestBoard", "length", 2.5},
        {"Saw.transform.position=[1,2,0]", "Saw", "transform", "position", {1, 2, 0}},
        {"Lift/Arm.TestHinge.anchor=-0.5", "Lift/Arm", "TestHinge", "anchor", -0.5},
        // Dots in a name stay in the path; '=' in the value stays in the value.
        {"Board.001.TestBoard.label=\"a=b\"", "Board.001", "TestBoard", "label", "a=b"},
        {"Plank.TestBoard.RightJoint=null", "Plank", "TestBoard", "RightJoint", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        auto change = FieldOverride::Parse(c.text, error);
        // Stops the test here on a failed parse, because the lines below dereference the result.
        ASSERT_TRUE(change) << c.text << ": " << error;
        EXPECT_EQ(change->Path, c.path) << c.text;
        EXPECT_EQ(change->Component, c.component) << c.text;
        EXPECT_EQ(change->Field, c.field) << c.text;
        EXPECT_EQ(change->Value, c.value) << c.text;
        // The whole text is kept beside its parts, which lets a failed load quote the override
        // exactly as it was typed.
        EXPECT_EQ(change->Text, c.text);
    }
}

// Walks the ways a text can be malformed: no '=', fewer than two dots before it, an empty part,
// and a value that does not parse. "Plank.length=2" has one dot, so there are only two parts.
// "Lift//Arm" fails on the empty step inside its path, and Fire fails because a JSON string needs
// its quotes.
TEST(FieldOverrideText, RejectsATextThatIsNotPathComponentFieldJson) {
    const std::pair<const char*, const char*> cases[] = {
        {"Plank.TestBoard.length", "has no '='"},
        {"Plank.length=2", "is not PATH.Component.field"},
        {"length=2", "is not PATH.Component.field"},
        {".TestBoard.length=2", "must each be named"},
        {"Plank..length=2", "must each be named"},
        {"Plank.TestBoard.=2", "must each be named"},
        {"Lift//Arm.TestHinge.anchor=1", "must each be named"},
        {"Plank.TestBoard.label=Fire", "the value is not JSON"},
        {"Plank.TestBoard.length=", "the value is not JSON"},
        {"Plank.TestBoard.length=[1,", "the value is not JSON"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(FieldOverride::Parse(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
        // Whatever the reason, the message must also carry the full text in quotes, so that one
        // bad override among several can be picked out.
        EXPECT_NE(error.find(std::string("'") + text + "'"), std::string::npos) << error;
    }
}

// Loads a small stage with overrides in place. Plank is made from a template and has a value of
// its own from the stage file, while Lift/Arm is written out in the stage, so both kinds of object
// can be targeted.
class TemplateOverrides : public AssetFiles {
protected:
    // length is set to 1.0 in Boards/Plank and cuts to 5 in the stage. An override of length must
    // therefore replace a template's value without disturbing the one the stage file lays over the
    // same component.
    TemplateOverrides() {
        WriteTemplate("Boards/Plank", R"({ "name": "Plank", "components": [
            { "type": "TestHinge", "fields": { "anchor": 0.1 } },
            { "type": "TestBoard", "fields": { "length": 1.0, "LeftJoint": { "ref": "Plank", "component": "TestHinge" } } } ] })");
        WriteTemplate("Stages/Stage_001", R"({ "name": "Stage_001", "children": [
            { "name": "Plank", "template": "Boards/Plank", "transform": { "position": [1, 2, 0] },
              "components": [ { "type": "TestBoard", "fields": { "cuts": 5 } } ] },
            { "name": "Lift", "children": [ { "name": "Arm", "components": [ { "type": "TestHinge" } ] } ] } ] })");
    }
    // Overrides are set through a static call and not held by the fixture, so they are cleared
    // here to keep them from reaching the next test's loads.
    ~TemplateOverrides() override { Assets::SetFieldOverrides("", {}); }

    static FieldOverride Change(const char* text) {
        std::string error;
        auto change = FieldOverride::Parse(text, error);
        // An ASSERT cannot be used here, since it returns without a value and this function must
        // return one. A text that fails to parse is recorded as a failure and an empty change is
        // handed back.
        EXPECT_TRUE(change) << error;
        return change ? *change : FieldOverride{};
    }
    // Looks at direct children only and gives null when no name matches. Deeper objects take
    // nested calls, as with Lift and then Arm below.
    static const GameObject* Child(const GameObject* root, std::string_view name) {
        for (const Transform* child : root->GetTransform().Children())
            if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        return nullptr;
    }
};

TEST_F(TemplateOverrides, ValuesLandOnTheOverriddenTemplateOnlyAndTheFileKeepsItsOwn) {
    // This load comes before any override is set, so the later one also shows that overrides take
    // effect on a template that has already been loaded once.
    const GameObject* plain = Assets::LoadTemplate("Stages/Stage_001");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(Child(plain, "Plank")->GetComponent<TestBoard>()->length, 1.0f);

    // One override for each kind of target: a field of a template-made child, its transform, an
    // object reached through '/', and a reference. The override's path starts below the root
    // ("Lift/Arm"), while the reference inside the value is written as in the file, root name
    // first ("Stage_001/Lift/Arm").
    Assets::SetFieldOverrides(
        "Stages/Stage_001", {Change("Plank.TestBoard.length=2.5"), Change("Plank.transform.position=[3,4,0]"),
                             Change("Lift/Arm.TestHinge.anchor=0.75"),
                             Change("Plank.TestBoard.RightJoint={\"ref\":\"Stage_001/Lift/Arm\"}")});
    const GameObject* stage = Assets::LoadTemplate("Stages/Stage_001");
    ASSERT_NE(stage, nullptr) << ::testing::PrintToString(Assets::TemplateErrors("Stages/Stage_001"));
    const GameObject* plank = Child(stage, "Plank");
    const TestBoard* board = plank->GetComponent<TestBoard>();
    EXPECT_FLOAT_EQ(board->length, 2.5f);
    EXPECT_EQ(board->cuts, 5);  // the stage file's own value stays
    // The override wins over the position [1, 2, 0] that the stage file gives this child.
    EXPECT_EQ(plank->GetTransform().LocalPosition(), glm::vec3(3, 4, 0));
    const GameObject* arm = Child(Child(stage, "Lift"), "Arm");
    EXPECT_FLOAT_EQ(arm->GetComponent<TestHinge>()->anchor, 0.75f);
    // The reference names no component, so the hinge on Arm is found from the type of the field.
    EXPECT_EQ(board->RightJoint.Get(), arm->GetComponent<TestHinge>());
    EXPECT_EQ(board->LeftJoint.Get(), plank->GetComponent<TestHinge>());  // remapped into the copy as before

    // Another template is read as it stands, and the file itself is unchanged.
    const GameObject* plankTemplate = Assets::LoadTemplate("Boards/Plank");
    ASSERT_NE(plankTemplate, nullptr);
    // Checked while the stage's overrides are still set: they apply to the template path they were
    // given for, not to the board template the stage is built from.
    EXPECT_FLOAT_EQ(plankTemplate->GetComponent<TestBoard>()->length, 1.0f);
    Assets::SetFieldOverrides("", {});
    EXPECT_FLOAT_EQ(
        Child(Assets::LoadTemplate("Stages/Stage_001"), "Plank")->GetComponent<TestBoard>()->length, 1.0f);
}

// Each text here parses, so the failure has to come from the load. The cases go down level by
// level: object, component, field, type of the value, transform member, and finally the target of
// a reference.
TEST_F(TemplateOverrides, AnOverrideThatNamesNothingFailsTheLoadNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Plnk.TestBoard.length=2",
         "object 'Stage_001': override 'Plnk.TestBoard.length=2': no object 'Stage_001/Plnk'"},
        {"Lift/Hand.TestHinge.anchor=1", "no object 'Stage_001/Lift/Hand'"},
        {"Plank.TestBord.length=2",
         "object 'Stage_001/Plank': override 'Plank.TestBord.length=2': no component 'TestBord' (it has "
         "TestHinge, "
         "TestBoard, and the transform)"},
        {"Plank.TestBoard.lenght=2",
         "object 'Stage_001/Plank': component 'TestBoard': field 'lenght': no such field"},
        {"Plank.TestBoard.length=\"long\"", "field 'length': expected a number, got a string"},
        {"Plank.transform.scal=2", "the transform has no 'scal' (it has position, rotation and scale)"},
        {"Plank.transform.position=[1,2]", "transform.position"},
        {"Plank.TestBoard.RightJoint={\"ref\":\"Stage_001/Nowhere\"}", "field 'RightJoint'"},
    };
    for (const auto& [text, expected] : cases) {
        // Sets just the one override, replacing that of the previous case, so that the single
        // error line expected below belongs to this text.
        Assets::SetFieldOverrides("Stages/Stage_001", {Change(text)});
        EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_001"), nullptr) << text;
        const std::vector<std::string> lines = Assets::TemplateErrors("Stages/Stage_001");
        ASSERT_EQ(lines.size(), 1u) << text;
        // rfind with position 0 can match only at the start, so this checks that the line opens
        // with the file's path.
        EXPECT_EQ(lines.front().rfind("templates/Stages/Stage_001.json: ", 0), 0u) << lines.front();
        EXPECT_NE(lines.front().find(expected), std::string::npos) << lines.front();
    }
}

}  // namespace
