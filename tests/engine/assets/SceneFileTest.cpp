// Scene files: registration, building into the engine with every object in
// place before the first creation call, settings, and broken scenes.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class SceneFiles : public AssetFiles {
protected:
    // The list is static and outlives a test, so it is emptied before each one; otherwise the
    // exact comparisons below would include entries from earlier scenes.
    SceneFiles() { TestProbe::seen.clear(); }
};

// Each probe looks up another object by name when it is created. First looks for Last, which
// stands later in the file, so finding it means the whole scene was in place before the first
// creation call ran.
TEST_F(SceneFiles, ASceneIsBuiltWholeBeforeItsCreationCalls) {
    WriteTemplate("Skins/Skin_01", R"({ "name": "Skin_01", "components": [ { "type": "TestPlayer" } ] })");
    Write("scenes/GameScene.json", R"json({
      "settings": { "gravity": [0, -9.81], "theme": "day" },
      "objects": [
        { "name": "First", "components": [ { "type": "TestProbe", "fields": { "lookFor": "Last" } },
                                           { "type": "TestSkinSet", "fields": {
                                               "Skin": { "template": "Skins/Skin_01" },
                                               "prefab": { "ref": "Last/Child" } } } ] },
        { "name": "Player", "template": "Skins/Skin_01", "transform": { "position": [1, 2, 0] } },
        { "name": "Last", "children": [ { "name": "Child",
            "components": [ { "type": "TestProbe", "fields": { "lookFor": "First" } } ] } ] }
      ]
    })json");
    Engine engine;
    ASSERT_TRUE(Assets::RegisterSceneFile(engine, "GameScene"));
    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
    // The order is also checked: First reports before Child, as in the file. The gravity in each
    // line shows that the settings can be read at that point too.
    EXPECT_EQ(TestProbe::seen, (std::vector<std::string>{"First sees Last gravity=[0,-9.81]",
                                                         "Child sees First gravity=[0,-9.81]"}));

    Scene& scene = engine.ActiveScene();
    // The roots are First, Player and Last; Child hangs under Last and is not counted.
    ASSERT_EQ(scene.Roots().size(), 3u);
    const auto* settings = scene.Extension<SceneSettings>().Find("theme");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(*settings, "day");
    EXPECT_EQ(scene.Extension<SceneSettings>().Find("missing"), nullptr);

    GameObject* first = engine.Find("First");
    ASSERT_NE(first, nullptr);
    // A scene has no root object of its own, so a path starts with the name of a top-level object:
    // "Last/Child". The target may come after the object that refers to it.
    EXPECT_EQ(first->GetComponent<TestSkinSet>()->prefab.Get(), engine.Find("Child"));
    EXPECT_EQ(first->GetComponent<TestSkinSet>()->Skin.Get(),
              Assets::LoadTemplate("Skins/Skin_01")->GetComponent<TestPlayer>());
    GameObject* player = engine.Find("Player");
    ASSERT_NE(player, nullptr);
    // Player was made from a template, but the object in the scene is an attached copy, unlike the
    // template.
    EXPECT_FALSE(player->IsDetached());
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(1, 2, 0));

    const nlohmann::json dump = Assets::ToJson(scene);
    EXPECT_EQ(dump["settings"]["theme"], "day");
    EXPECT_EQ(dump["objects"][0]["components"][1]["fields"]["prefab"],
              nlohmann::json({{"ref", "Last/Child"}}));

    // A second load builds a fresh copy from the cached document.
    engine.LoadScene("GameScene");
    // The scene asked for by LoadScene is checked after a frame has run, where LoadSceneNow above
    // needed none.
    engine.Frame(0.02f);
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 3u);
    EXPECT_NE(engine.Find("First"), first);
}

// Fine is valid and its probe looks for itself, so it would leave an entry in seen if its creation
// call ran. One bad object must keep the good ones out as well.
TEST_F(SceneFiles, ABrokenSceneAdoptsNothing) {
    Write("scenes/Broken.json", R"json({
      "objects": [
        { "name": "Fine", "components": [ { "type": "TestProbe", "fields": { "lookFor": "Fine" } } ] },
        { "name": "Bad", "components": [ { "type": "TestSkinSet", "fields": { "prefab": { "ref": "Nowhere" } } } ] }
      ],
      "setings": {}
    })json");
    Engine engine;
    // Registering succeeds although the content is broken; the mistakes come out when the scene is
    // loaded.
    ASSERT_TRUE(Assets::RegisterSceneFile(engine, "Broken"));
    EXPECT_FALSE(engine.LoadSceneNow("Broken"));
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
    EXPECT_TRUE(TestProbe::seen.empty());
    // The whole list is compared, so both mistakes must be reported by one load, followed by a
    // single line for the scene. The unknown key comes first although it stands last in the file.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "scenes/Broken.json: unknown key 'setings' (a scene has \"settings\" and \"objects\")",
            "scenes/Broken.json: object 'Bad': component 'TestSkinSet': field 'prefab': no object 'Nowhere'",
            "scene 'Broken' failed to load"}));
}

TEST_F(SceneFiles, EverySceneFileIsRegistered) {
    Write("scenes/LoadingScene.json", R"({ "objects": [ { "name": "Bar" } ] })");
    // An empty object is a valid scene: it loads below and gives no roots.
    Write("scenes/GameScene.json", "{}");
    Write("scenes/notes.txt", "not a scene");
    Engine engine;
    // Three files are in the folder, but notes.txt is not a scene file and is left out of the
    // count.
    EXPECT_EQ(Assets::RegisterAllScenes(engine), 2);
    EXPECT_TRUE(engine.HasScene("LoadingScene"));
    EXPECT_TRUE(engine.HasScene("GameScene"));
    EXPECT_FALSE(engine.HasScene("notes"));
    EXPECT_TRUE(engine.LoadSceneNow("GameScene"));
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());

    // A missing file is a warning and a false result, and no scene is left registered under that
    // name.
    EXPECT_FALSE(Assets::RegisterSceneFile(engine, "Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no scene file 'scenes/Missing.json'"));
    EXPECT_FALSE(engine.HasScene("Missing"));
}

}  // namespace
