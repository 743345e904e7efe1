// The asset cache: templates parsed once, missing and broken files, cycles,
// generic JSON documents, paths that try to leave the asset root.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AssetTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

using AssetCache = AssetFiles;

TEST_F(AssetCache, ATemplateIsParsedOnceUntilTheCacheIsCleared) {
    WriteTemplate("Stages/Stage_007", R"({ "name": "Stage_007" })");
    const GameObject* first = Assets::LoadTemplate("Stages/Stage_007");
    ASSERT_NE(first, nullptr);
    // The file on disk now differs from the cached template, so getting the same pointer back
    // below shows that it was not read again.
    WriteTemplate("Stages/Stage_007", R"({ "name": "Changed" })");
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_007"), first);
    // A path with ".json" has to reach the same cache entry as one without it, and TemplatePathOf
    // reports the short form.
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_007.json"), first);
    EXPECT_EQ(Assets::TemplatePathOf(*first), "Stages/Stage_007");
    Assets::ClearCache();
    const GameObject* reread = Assets::LoadTemplate("Stages/Stage_007");
    ASSERT_NE(reread, nullptr);
    // The name is compared rather than the pointers, since a template parsed after the clear could
    // be placed at the old address.
    EXPECT_EQ(reread->Name(), "Changed");
}

TEST_F(AssetCache, AMissingTemplateIsAbsentWithOneWarning) {
    // The quiet lookup comes first and must not use up the single warning that the two plain
    // lookups below share.
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_999", Assets::IfMissing::Quiet), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_999"), nullptr);
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_999"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"no template 'Stages/Stage_999' (templates/Stages/Stage_999.json)"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AssetCache, ABrokenTemplateLogsEveryErrorOnceAndStaysAbsent) {
    // Three faults in one file: the layer, the type of length and the unknown key cutz. Reading
    // has to go on after each of them, which gives three lines plus the closing summary, four in
    // all. The second load adds none, because the failure is remembered.
    WriteTemplate("Stages/Stage_003", R"json({ "name": "Stage_003", "layer": 99,
      "components": [ { "type": "TestBoard", "fields": { "length": "long", "cutz": 1 } } ] })json");
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_003"), nullptr);
    EXPECT_EQ(Assets::LoadTemplate("Stages/Stage_003"), nullptr);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "templates/Stages/Stage_003.json: object 'Stage_003': layer 99 out of range 0-31",
            "templates/Stages/Stage_003.json: object 'Stage_003': component 'TestBoard': field 'length': "
            "expected a number, got a string",
            "templates/Stages/Stage_003.json: object 'Stage_003': component 'TestBoard': field 'cutz': "
            "no such field",
            "template 'Stages/Stage_003' failed to load (3 errors)"}));
}

TEST_F(AssetCache, ATemplateWithoutTheComponentItsUserNeedsCountsAsFailed) {
    WriteTemplate("Stages/Stage_004",
                  R"({ "name": "Stage_004", "components": [ { "type": "TestHinge" } ] })");
    WriteTemplate("Stages/Stage_005",
                  R"({ "name": "Stage_005", "components": [ { "type": "TestBoard" } ] })");
    // Stage_004 itself loads, but its root carries only a TestHinge, so the typed request fails
    // with an error of its own.
    EXPECT_EQ(Assets::LoadTemplateComponent<TestBoard>("Stages/Stage_004"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template 'Stages/Stage_004' has no TestBoard on its root"));
    const auto* board = Assets::LoadTemplateComponent<TestBoard>("Stages/Stage_005");
    ASSERT_NE(board, nullptr);
    // The component returned belongs to the cached template, not to a copy of it.
    EXPECT_EQ(&board->GetGameObject(), Assets::LoadTemplate("Stages/Stage_005"));
    // Stage_006 was never written; with Quiet it adds neither a warning nor an error, so the
    // counts below stay at one and zero.
    EXPECT_EQ(Assets::LoadTemplateComponent<TestBoard>("Stages/Stage_006", Assets::IfMissing::Quiet),
              nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AssetCache, TemplatesThatReachThemselvesFailInsteadOfRecursing) {
    // The loop crosses two kinds of link: A takes B in as a child, while B points back at A from a
    // reference field. Both have to be checked against the templates still being loaded.
    WriteTemplate("Loop/A", R"({ "name": "A", "children": [ { "template": "Loop/B" } ] })");
    WriteTemplate("Loop/B", R"({ "name": "B", "components": [ { "type": "TestSkinSet", "fields": {
        "prefab": { "template": "Loop/A" } } } ] })");
    EXPECT_EQ(Assets::LoadTemplate("Loop/A"), nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "templates/Loop/B.json: object 'B': component 'TestSkinSet': field 'prefab': template "
        "'Loop/A': refers back to a template that is being loaded (Loop/A -> Loop/B -> Loop/A)"));
    // The child entry has no name and its template gave none, so the message falls back to the
    // default name GameObject.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error,
                                     "templates/Loop/A.json: object 'A/GameObject': template 'Loop/B': "
                                     "failed to load"));
    // Both stay absent; asking again neither recurses nor logs anew.
    log.Clear();
    EXPECT_EQ(Assets::LoadTemplate("Loop/B"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AssetCache, PathsMustStayInsideTheAssetRoot) {
    for (const char* path :
         {"../outside", "/etc/passwd", "Stages//Stage_001", "Stages/./Stage_001", "a\\b", ""}) {
        // Cleared for each path, so the count of two is one error from LoadTemplate and one from
        // LoadJson.
        log.Clear();
        EXPECT_EQ(Assets::LoadTemplate(path), nullptr) << path;
        EXPECT_EQ(Assets::LoadJson(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << path;
    }
    // Files that exist just outside the root are not read either.
    Write("outside.json", "{}");
    Write("templates/outside.json", "{}");
    // Seen from inner, "../outside.json" names the file just written, so a null result means that
    // the path was refused, not that the file was absent. The fixture sets the root anew for each
    // test, so the move is not undone here.
    Assets::SetRoot(Root() / "inner");
    EXPECT_EQ(Assets::LoadTemplate("../templates/outside"), nullptr);
    EXPECT_EQ(Assets::LoadJson("../outside.json"), nullptr);
}

TEST_F(AssetCache, JsonDocumentsAreSharedAndErrorsNameTheFile) {
    Write("materials/Wood.json", R"({ "color": [0.6, 0.4, 0.2] })");
    Write("materials/Bad.json", R"({ "color": [0.6, )");
    auto wood = Assets::LoadJson("materials/Wood.json");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ((*wood)["color"][1], 0.4);
    // Equal handles mean that the second call shares the first document instead of parsing it
    // again.
    EXPECT_EQ(Assets::LoadJson("materials/Wood.json"), wood);

    EXPECT_EQ(Assets::LoadJson("materials/Bad.json"), nullptr);
    // Unlike a missing template, which only warns, a missing JSON document counts as an error.
    EXPECT_EQ(Assets::LoadJson("materials/None.json"), nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 tests for a prefix, which leaves the parser's further wording open.
    // The text is 17 characters long, so the parser runs out of input at column 18.
    EXPECT_EQ(errors[0].rfind("materials/Bad.json: malformed JSON: parse error at line 1, column 18", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1], "materials/None.json: no such file");
}

TEST(AssetRoot, DefaultsToTheEnvironmentThenTheWorkingDirectory) {
    const char* saved = std::getenv("ZORVELL_ASSETS");
    // Copied before setenv, which may invalidate the pointer that getenv returned. The environment
    // belongs to the whole process, so the old value is put back at the end; if there was none,
    // the variable is already unset by then.
    const std::string restore = saved ? saved : "";
    setenv("ZORVELL_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(Assets::DefaultRoot(), "/somewhere/assets");
    unsetenv("ZORVELL_ASSETS");
    EXPECT_EQ(Assets::DefaultRoot(), "assets");
    if (saved) setenv("ZORVELL_ASSETS", restore.c_str(), 1);
}

}  // namespace
