// Robustness: every broken file fails to load as a whole, with an error line
// that names the file, the object and the field, and nothing crashes.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

// One faulty file. The name is both the file's name under Broken/ and the label in failure
// messages, so a text that refers to itself, as SelfCopy does, has to use the same name.
struct BrokenFile {
    const char* name;
    std::string text;
    std::string
        error;  // must appear in one error line; "field ..." is on R's TestBoard, ": ..." follows the file
};

// A root "R" whose TestBoard has `fields`.
std::string Board(const std::string& fields) {
    // The argument is pasted in unchanged and has to be a complete JSON object. Board("{}") gives
    // a valid file, so a fault can come only from the fields passed in.
    return R"({ "name": "R", "components": [ { "type": "TestBoard", "fields": )" + fields + " } ] }";
}

// Puts lists inside lists: a depth of 3 gives "ids": [[[]]]. With 300, the brackets alone go past
// the limit of 200 levels.
std::string Nested(int depth) {
    return Board(R"({ "ids": )" + std::string(depth, '[') + std::string(depth, ']') + " }");
}

// Wraps an empty object in depth parents, each holding the next as its only child. A depth of 70
// makes 71 objects, more than the 64 allowed. Each parent adds two JSON levels, an object and a
// list, so the text is 2 * 70 + 1 = 141 levels deep. That stays below the JSON limit of 200, so
// the object limit is the one that is met.
std::string DeepObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({ "name": "L", "children": [ )";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += " ] }";
    return text;
}

// The misspelt keys, such as lenght, powr, postion and anchr, are the faults under test and must
// stay misspelt. The numbers are chosen to pass a type's limit: 3000000000 does not fit a 32-bit
// int, whose largest value is 2147483647, and 1e39 is above the largest float, about 3.4e38. In
// Malformed the text is 15 characters long, so the parser fails at column 16.
std::vector<BrokenFile> Cases() {
    // Several entries lean on details of the loader or of other files. Indexes count from 0, so in
    // IndexBeyond index 1 is already past R's only TestBoard. WrongComponentType finds a TestBoard
    // on R, but LeftJoint accepts only a TestHinge. In OverrideRoot the ".." is looked up as a
    // child's name and does not climb to the parent. The entries that name Broken/Malformed,
    // Broken/Fine or Broken/Limb get their expected message only when those templates have been
    // written beforehand.
    return {
        {"Malformed", R"({ "name": "R", )", ": malformed JSON: parse error at line 1, column 16"},
        {"Empty", "", ": malformed JSON: parse error at line 1, column 1"},
        {"BadUtf8", "{ \"name\": \"\xff\" }", ": malformed JSON: parse error"},
        {"NotAnObject", "[1, 2]", ": expected one object entry (the template's root), got an array of 2"},
        {"WrongType", Board(R"({ "length": "long" })"), "field 'length': expected a number, got a string"},
        {"Fraction", Board(R"({ "cuts": 2.5 })"), "field 'cuts': expected a whole number, got 2.5"},
        {"IntRange", Board(R"({ "cuts": 3000000000 })"), "field 'cuts': number 3000000000 is out of range"},
        {"FloatRange", Board(R"({ "length": 1e39 })"), "field 'length': number 1e+39 is out of range"},
        {"BoolType", Board(R"({ "cuttable": 1 })"), "field 'cuttable': expected true or false, got a number"},
        {"VecSize", Board(R"({ "offset": [1, 2] })"),
         "field 'offset': expected [x, y, z], got an array of 2"},
        {"VecElement", Board(R"({ "offset": [1, "2", 3] })"),
         "field 'offset': expected [x, y, z], element 1: expected a number, got a string"},
        {"Colour", Board(R"({ "color": "#12" })"),
         "field 'color': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12\""},
        {"Euler", Board(R"({ "tilt": [0, 0, 0, 1] })"),
         "field 'tilt': expected Euler degrees [x, y, z], got an array of 4"},
        {"RecordType", Board(R"({ "spring": 3 })"), "field 'spring': expected an object, got a number"},
        {"RecordField", Board(R"({ "spring": { "power": true } })"),
         "field 'spring.power': expected a number, got a boolean"},
        {"ListElement", Board(R"({ "springs": [ {}, { "count": "x" } ] })"),
         "field 'springs[1].count': expected a whole number, got a string"},
        {"ListType", Board(R"({ "ids": 7 })"), "field 'ids': expected a list, got a number"},
        {"UnknownField", Board(R"({ "lenght": 2 })"), "field 'lenght': no such field"},
        {"UnknownNestedField", Board(R"({ "springs": [ { "powr": 1 } ] })"),
         "field 'springs[0].powr': no such field"},
        {"UnknownComponent",
         R"({ "name": "R", "children": [ { "name": "C", "components": [ { "type": "Nope" } ] } ] })",
         ": object 'R/C': unknown component 'Nope'"},
        {"ComponentWithoutType", R"({ "name": "R", "components": [ { "fields": {} } ] })",
         ": object 'R': components[0]: \"type\" must name a component type"},
        {"TransformComponent", R"({ "name": "R", "components": [ { "type": "Transform" } ] })",
         ": object 'R': components[0]: the Transform is set by \"transform\", not as a component"},
        {"Enabled", R"({ "name": "R", "components": [ { "type": "TestHinge", "enabled": "no" } ] })",
         ": object 'R': component 'TestHinge': enabled: expected true or false, got a string"},
        {"UnknownObjectKey", R"({ "name": "R", "postion": [1, 2, 3] })",
         ": object 'R': unknown key 'postion' in object"},
        {"UnknownTransformKey", R"({ "name": "R", "transform": { "pos": [1, 2, 3] } })",
         ": object 'R': unknown key 'pos' in transform"},
        {"Position", R"({ "name": "R", "transform": { "position": [1, 2] } })",
         ": object 'R': transform.position: expected [x, y, z], got an array of 2"},
        {"Scale", R"({ "name": "R", "transform": { "scale": "big" } })",
         ": object 'R': transform.scale: expected [x, y, z] or one number, got a string"},
        {"Name", R"({ "name": 5 })", ": object 'GameObject': name: expected a string, got a number"},
        {"NameWithSlash", R"({ "name": "R", "children": [ { "name": "a/b" } ] })",
         ": object 'R/a/b': name 'a/b' contains '/', which separates the names of a path"},
        {"LayerHigh", R"({ "name": "R", "layer": 32 })", ": object 'R': layer 32 out of range 0-31"},
        {"LayerLow", R"({ "name": "R", "layer": -1 })", ": object 'R': layer -1 out of range 0-31"},
        {"LayerType", R"({ "name": "R", "layer": "Board" })",
         ": object 'R': layer: expected a whole number, got a string"},
        {"Active", R"({ "name": "R", "active": "yes" })",
         ": object 'R': active: expected true or false, got a string"},
        {"Children", R"({ "name": "R", "children": {} })",
         ": object 'R': children: expected a list, got an object"},
        {"ChildEntry", R"({ "name": "R", "children": [ 3 ] })",
         ": object 'R/children[0]': expected an object, got a number"},
        {"Dangling", Board(R"({ "LeftJoint": { "ref": "R/Missing", "component": "TestHinge" } })"),
         "field 'LeftJoint': no object 'R/Missing'"},
        {"DanglingRoot", Board(R"({ "guide": { "ref": "Other/Thing" } })"),
         "field 'guide': no object 'Other'"},
        {"EmptyPathPart", Board(R"({ "guide": { "ref": "R//A" } })"),
         "field 'guide': path 'R//A' has an empty name"},
        {"Ambiguous",
         R"({ "name": "R", "children": [ { "name": "Twin" }, { "name": "Twin" } ],
              "components": [ { "type": "TestBoard", "fields": { "guide": { "ref": "R/Twin" } } } ] })",
         "field 'guide': path 'R/Twin' is ambiguous: more than one object 'R/Twin'"},
        {"WrongComponentType", Board(R"({ "LeftJoint": { "ref": "R", "component": "TestBoard" } })"),
         "field 'LeftJoint': component 'TestBoard' on 'R' is not of the field's type"},
        {"WrongObjectType", Board(R"({ "LeftJoint": { "ref": "R" } })"),
         "field 'LeftJoint': 'R' is not of the field's type and has no component of it"},
        {"MissingComponent", Board(R"({ "LeftJoint": { "ref": "R", "component": "TestHinge" } })"),
         "field 'LeftJoint': 'R' has no component 'TestHinge'"},
        {"IndexBeyond",
         Board(R"({ "neighbours": [ { "ref": "R", "component": "TestBoard", "index": 1 } ] })"),
         "field 'neighbours[0]': 'R' has only 1 component(s) 'TestBoard'"},
        {"NegativeIndex", Board(R"({ "guide": { "ref": "R", "component": "TestBoard", "index": -1 } })"),
         "field 'guide': \"index\" must be a whole number from 0"},
        {"IndexAlone", Board(R"({ "guide": { "ref": "R", "index": 0 } })"),
         "field 'guide': \"index\" needs \"component\""},
        {"RefAsString", Board(R"({ "guide": "R" })"),
         "field 'guide': expected a reference {\"ref\": \"path\"}, {\"template\": \"path\"} or null, got a "
         "string"},
        {"RefKey", Board(R"({ "guide": { "ref": "R", "comp": "X" } })"),
         "field 'guide': unknown key 'comp' in reference"},
        {"RefEmpty", Board(R"({ "guide": {} })"), "field 'guide': a reference needs \"ref\" or \"template\""},
        {"MissingTemplateRef", Board(R"({ "guide": { "template": "Skins/Nope" } })"),
         "field 'guide': template 'Skins/Nope': no file 'templates/Skins/Nope.json'"},
        {"BrokenTemplateRef", Board(R"({ "guide": { "template": "Broken/Malformed" } })"),
         "field 'guide': template 'Broken/Malformed': failed to load"},
        {"TemplateRefPath", Board(R"({ "guide": { "template": "Broken/Fine", "ref": "Fine/Nope" } })"),
         "field 'guide': no object 'Fine/Nope' in template 'Broken/Fine'"},
        {"TemplateRefType", Board(R"({ "LeftJoint": { "template": "Broken/Fine" } })"),
         "field 'LeftJoint': template 'Broken/Fine' is not of the field's type and has no component of it"},
        {"MissingTemplateObject", R"({ "name": "R", "children": [ { "template": "Parts/None" } ] })",
         ": object 'R/GameObject': template 'Parts/None': no file 'templates/Parts/None.json'"},
        {"SelfCopy", R"({ "name": "S", "children": [ { "template": "Broken/SelfCopy" } ] })",
         "template 'Broken/SelfCopy': refers back to a template that is being loaded (Broken/SelfCopy -> "
         "Broken/SelfCopy)"},
        {"AssetPath", Board(R"({ "piece": "../../etc/passwd" })"),
         "field 'piece': asset path '../../etc/passwd' has an empty, '.' or '..' part"},
        {"AssetType", Board(R"({ "piece": 3 })"), "field 'piece': expected an asset path, got a number"},
        {"OverridesWithoutTemplate", R"({ "name": "R", "overrides": [] })",
         ": object 'R': overrides: only an object made from a template has children to override"},
        {"OverridesType",
         R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": {} } ] })",
         ": object 'R/Limb': overrides: expected a list, got an object"},
        {"OverridePath",
         R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": [ { "active": false } ] } ] })",
         ": object 'R/Limb': overrides[0]: \"path\" must name a child of the copy (\"Model/Head\")"},
        {"OverrideNoChild",
         R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": [ { "path": "Leg" } ] } ] })",
         ": object 'R/Limb': overrides[0]: no object 'Limb/Leg'"},
        {"OverrideRoot",
         R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": [ { "path": "Arm/.." } ] } ] })",
         ": object 'R/Limb': overrides[0]: no object 'Limb/Arm/..'"},
        {"OverrideRename",
         R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": [ { "path": "Arm", "name": "Leg" } ] } ] })",
         ": object 'R/Limb/Arm': unknown key 'name' in override"},
        {"OverrideField", R"({ "name": "R", "children": [ { "template": "Broken/Limb", "overrides": [
             { "path": "Arm", "components": [ { "type": "TestHinge", "fields": { "anchr": 1 } } ] } ] } ] })",
         ": object 'R/Limb/Arm': component 'TestHinge': field 'anchr': no such field"},
        {"DeepJson", Nested(300), ": nested deeper than 200 levels"},
        {"DeepObjects", DeepObjects(70), "objects nested deeper than 64 levels"},
    };
}

// Adds nothing to the fixture; the subclass gives these tests a suite name of their own.
class BrokenFiles : public AssetFiles {};

TEST_F(BrokenFiles, EachFailsAsAWholeWithAnErrorNamingThePlace) {
    // Templates that the cases refer to. They have to exist before the loop: without Fine, for
    // example, TemplateRefPath would report a missing file instead of the missing object inside
    // it. The Malformed case later overwrites the first one with another text that does not parse
    // either, so it stays broken for the cases after it.
    WriteTemplate("Broken/Malformed", "{");
    WriteTemplate("Broken/Fine", R"({ "name": "Fine" })");
    WriteTemplate("Broken/Limb", R"({ "name": "Limb", "children": [ { "name": "Arm" } ] })");
    for (const BrokenFile& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("Broken/") + c.name;
        WriteTemplate(path, c.text);
        // Leaves only this case's lines in the log. Lines from an earlier case would fail the
        // check below that every error names the current path.
        log.Clear();
        EXPECT_EQ(Assets::LoadTemplate(path), nullptr);
        const std::string file = "templates/" + path + ".json";
        // Expands the short form used in the table. For Fraction, "field 'cuts': ..." becomes
        // "templates/Broken/Fraction.json: object 'R': component 'TestBoard': field 'cuts': ...".
        // A text that starts with a colon gets only the file in front. Others, such as those of
        // SelfCopy and DeepObjects, are searched for as they stand. The error must not be empty,
        // because front() is called on it.
        std::string expected = c.error;
        if (expected.rfind("field ", 0) == 0)
            expected = file + ": object 'R': component 'TestBoard': " + expected;
        else if (expected.front() == ':')
            expected = file + expected;
        // A load logs several lines, at least the fault and the closing summary, so a match in one
        // of them is enough.
        bool found = false;
        for (const std::string& line : log.Texts(LogLevel::Error)) {
            found = found || line.find(expected) != std::string::npos;
            // The path appears both in "templates/Broken/X.json" and in "template 'Broken/X'", so
            // one search accepts either form. This also makes the order of the cases matter:
            // Malformed runs before BrokenTemplateRef, so its failure is already remembered and
            // its parse error is not logged again. In a fresh cache that line would name
            // Broken/Malformed alone and fail this check.
            EXPECT_NE(line.find(path), std::string::npos) << "names neither file nor template: " << line;
        }
        EXPECT_TRUE(found) << "expected: " << expected << "\nlogged:\n"
                           << testing::PrintToString(log.Texts(LogLevel::Error));
        // The text stops at the parenthesis because the number of errors after it may differ from
        // case to case.
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "template '" + path + "' failed to load ("));
    }
}

TEST_F(BrokenFiles, ABrokenFileNeverReachesTheScene) {
    // Provides the active scene that is checked at the end.
    Engine engine;
    for (const BrokenFile& c : Cases()) {
        // A new collector for each case, so an error found in it cannot come from an earlier one.
        LoadErrors errors(c.name);
        // Reads the text directly, with no file behind it. The helper templates are not written in
        // this test, so cases that refer to them fail because the template is missing, not for the
        // reason in the table. For that reason only the null result and the presence of an error
        // are checked, not the message.
        EXPECT_EQ(Assets::ReadTemplateText(c.text, errors), nullptr) << c.name;
        EXPECT_FALSE(errors.Empty()) << c.name;
    }
    // Checked after all the cases: objects built before a fault was found must not be left behind
    // as roots of the scene.
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST_F(BrokenFiles, ManyErrorsAreCapped) {
    std::string fields = "{";
    // Builds {"f0": 0, "f1": 0, ...} up to f79: 80 keys that TestBoard does not have, and so 80
    // errors. The std::string in the middle makes each + a string concatenation instead of
    // arithmetic on character pointers.
    for (int i = 0; i < 80; ++i) fields += (i ? ", " : "") + std::string("\"f") + std::to_string(i) + "\": 0";
    WriteTemplate("Broken/Many", Board(fields + "}"));
    EXPECT_EQ(Assets::LoadTemplate("Broken/Many"), nullptr);
    const auto lines = log.Texts(LogLevel::Error);
    // The two extra lines are the note about hidden errors and the closing summary. ASSERT ends
    // the test here on a mismatch, so the indexing below stays within the list.
    ASSERT_EQ(lines.size(), LoadErrors::MAX_LOGGED + 2);
    // The first MAX_LOGGED lines are the errors themselves, so this index is the note that follows
    // them. 80 errors with 30 hidden means a cap of 50 and 52 lines in total; changing the cap
    // means changing the 30 here as well.
    EXPECT_EQ(lines[LoadErrors::MAX_LOGGED], "templates/Broken/Many.json: 30 more errors not shown");
    // The summary counts all 80 errors, including those that were not shown.
    EXPECT_EQ(lines.back(), "template 'Broken/Many' failed to load (80 errors)");
}

}  // namespace
