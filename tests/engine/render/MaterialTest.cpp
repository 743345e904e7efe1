// Shared materials and per-renderer instances, material assets, and what the
// flat shader makes of main and emission colours.
#include <fstream>

#include "RenderFixture.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/log/LogCapture.h"

using namespace engine;

namespace {

// Checks who sees a change of a material: renderers hold shared materials until one asks for its
// own, and from then on that renderer works on a private instance. The sharing tests compare
// pointers as well as colours, since two equal materials would hide a lost link. The emission test
// goes through a real render pass and reads the colour back from the draw list. The asset tests
// load JSON files, first from the fixture's asset folder and then from a temporary one, and look
// at the resulting values, the error text and the log.
class MaterialTest : public test::RenderFixture {
protected:
    // The colour the render pass gives the triangles of `renderer` (all one colour for a quad facing the
    // camera).
    glm::vec4 DrawnColorOf(const MeshRenderer& renderer) {
        RenderSystem render(engine);
        // Hides the other renderers, so that the triangles in the list belong to the one asked
        // about.
        for (MeshRenderer* other : engine.FindObjectsOfType<MeshRenderer>())
            other->GetGameObject().SetActive(other == &renderer);
        render.BuildFrame();
        // The argument true brings the objects just hidden into the search; without it they would
        // stay inactive. The loop activates all it finds, so an object that was inactive before
        // the call is active after it.
        for (MeshRenderer* other : engine.FindObjectsOfType<MeshRenderer>(true))
            other->GetGameObject().SetActive(true);
        const DrawList& list = render.GetDrawList();
        for (const DrawCommand& c : list.Commands())
            if (c.kind == DrawKind::Triangles && c.vertexCount > 6)  // skip the background rectangle
                return list.Vertices()[c.firstVertex].color;
        // A lone quad has two triangles, six vertices, and so does not pass the test above; then
        // the first triangle command is taken.
        for (const DrawCommand& c : list.Commands())
            if (c.kind == DrawKind::Triangles) return list.Vertices()[c.firstVertex].color;
        // With no triangles in the list the result is negative in all channels, which cannot be
        // mistaken for a drawn colour.
        return glm::vec4(-1.0f);
    }
};

TEST_F(MaterialTest, RecolouringASharedMaterialRecoloursEveryUser) {
    auto shared = std::make_shared<Material>("Door", glm::vec4(1, 1, 1, 1));
    MeshRenderer& a = MakeShape("A", MeshShape::Box, {-1, 0, 0}, glm::vec4(1));
    MeshRenderer& b = MakeShape("B", MeshShape::Box, {1, 0, 0}, glm::vec4(1));
    // Replaces the material MakeShape gave this renderer, so that both boxes point at one object.
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    a.SharedMaterial()->SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(b.MaterialForPart(0), shared.get());
}

TEST_F(MaterialTest, AnInstanceRecoloursOnlyItsOwner) {
    auto shared = std::make_shared<Material>("Body", glm::vec4(0.5f, 0.5f, 0.5f, 1));
    MeshRenderer& owner = MakeShape("Owner", MeshShape::Box, {-1, 0, 0}, glm::vec4(1));
    MeshRenderer& other = MakeShape("Other", MeshShape::Box, {1, 0, 0}, glm::vec4(1));
    owner.SetSharedMaterial(shared);
    other.SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in the renderer's slot; later
    // calls return that same copy, so this reference keeps naming the material in use.
    Material& mine = owner.GetMaterial();
    mine.SetColor(glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
    mine.SetColor("_EmissionColor", glm::vec4(0.9f, 0.3f, 0.0f, 1.0f));
    EXPECT_EQ(&owner.GetMaterial(), &mine) << "the instance is made once";
    EXPECT_EQ(owner.SharedMaterial(), &mine) << "from now on the renderer uses its instance";
    EXPECT_EQ(mine.Name(), "Body (Instance)");
    EXPECT_EQ(shared->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(other.SharedMaterial(), shared.get());

    // Later changes of the shared material no longer reach the owner.
    shared->SetColor(glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(owner.SharedMaterial()->Color(), glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MaterialTest, MaterialsGivesInstancesOfEverySlot) {
    auto body = std::make_shared<Material>("Body"), eyes = std::make_shared<Material>("Eyes");
    MeshRenderer& agent = MakeShape("Agent", MeshShape::Capsule, {0, 0, 0}, glm::vec4(1));
    agent.SetSharedMaterials({body, eyes});
    MeshRenderer& twin = MakeShape("Twin", MeshShape::Capsule, {2, 0, 0}, glm::vec4(1));
    twin.SetSharedMaterials({body, eyes});

    const std::vector<Material*> mine = agent.GetMaterials();
    ASSERT_EQ(mine.size(), 2u);
    // Painting the instances black shows whether they are real copies: body, made without a colour
    // and therefore white, must still be white at the end.
    for (Material* m : mine) m->SetColor(glm::vec4(0, 0, 0, 1));
    EXPECT_NE(mine[0], body.get());
    EXPECT_NE(mine[1], eyes.get());
    EXPECT_EQ(agent.GetMaterials(), mine);
    EXPECT_EQ(twin.SharedMaterials(), (std::vector<Material*>{body.get(), eyes.get()}));
    EXPECT_EQ(body->Color(), glm::vec4(1.0f));
}

TEST_F(MaterialTest, ACopyOfAnObjectSharesItsMaterialUntilItMakesItsOwn) {
    MeshRenderer& original = MakeShape("Original", MeshShape::Box, {0, 0, 0}, glm::vec4(1));
    Material& instance = original.GetMaterial();
    auto& copy = *engine.Instantiate(original.GetGameObject()).GetComponent<MeshRenderer>();
    EXPECT_EQ(copy.SharedMaterial(), &instance);
    // That the material is already an instance does not matter: it belongs to the original
    // renderer, so the copy gets a further one on its first request.
    Material& own = copy.GetMaterial();
    EXPECT_NE(&own, &instance);
    own.SetColor(glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(instance.Color(), glm::vec4(1.0f));
}

TEST_F(MaterialTest, EmissionAddsToTheLitColourOnlyWithTheKeyword) {
    MeshRenderer& quad =
        MakeShape("Quad", MeshShape::Quad, {0, 0, 0}, glm::vec4(0.2f, 0.2f, 0.2f, 1), {4, 4, 1});
    MakeCamera();
    Material& m = quad.GetMaterial();
    // Set before the first drawing while the keyword is still off, so the plain colour also proves
    // that an emission colour alone changes nothing.
    m.SetColor("_EmissionColor", glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
    const glm::vec4 plain = DrawnColorOf(quad);
    m.EnableKeyword("_EMISSION");
    const glm::vec4 glowing = DrawnColorOf(quad);
    // Emission is added after lighting, so the difference is the full 0.5 whatever the light gives
    // the grey base; green has no emission and stays put.
    EXPECT_NEAR(glowing.r - plain.r, 0.5f, 1e-4f);
    EXPECT_NEAR(glowing.g, plain.g, 1e-6f);
    const glm::vec3 expected = Light::Current().Shade({0, 0, -1}, glm::vec3(0.2f), glm::vec3(0.0f));
    EXPECT_NEAR(plain.r, expected.r, 1e-4f);
}

TEST_F(MaterialTest, MaterialAssetsLoadOnceAndShare) {
    std::string error;
    auto first = Material::Load("Showcase/Comet", error);
    ASSERT_TRUE(first) << error;
    // The short name and the full path inside the asset folder lead to the same file, and
    // comparing the pointers shows that the second load made no new material.
    EXPECT_EQ(Material::Load("materials/Showcase/Comet.json", error), first) << "one file, one material";
    EXPECT_EQ(Material::Load("Showcase/Comet", error), first);
    EXPECT_TRUE(first->IsKeywordEnabled("_EMISSION"));
    EXPECT_NEAR(first->Color().r, 1.0f, 1e-6f);
    EXPECT_NEAR(first->GetColor("_EmissionColor").g, 0x70 / 255.0f, 1e-6f);

    AssetRef<Material> ref;
    ASSERT_TRUE(ref.Load("Showcase/Comet", error));
    EXPECT_EQ(ref.Get(), first.get());
}

TEST_F(MaterialTest, UnreadableMaterialsFailWithTheFileNamed) {
    struct Case {
        const char* path;
        const char* fragment;
    } cases[] = {{"NoSuchMaterial", "materials/NoSuchMaterial.json: cannot open"},
                 {"../scenes/Showcase", "leaves the assets folder"}};
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the search.
        std::string error;
        EXPECT_EQ(Material::Load(c.path, error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST_F(MaterialTest, BadFieldsAreLoggedAndGetSafeValues) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "materials");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the loads below read it.
    std::ofstream(dir / "materials" / "Odd.json")
        << R"({ "color": "red", "colors": { "_EmissionColor": [1, 0.5, 0], "_Rim": 7 }, "keywords": ["_EMISSION", 3], "drawLayer": 1e9 })";
    std::ofstream(dir / "materials" / "Ground.json") << R"({ "drawLayer": -1 })";
    std::ofstream(dir / "materials" / "Broken.json") << "{ \"color\": ";
    Assets::SetRoot(dir.Path());
    // Must exist before the loads, because the complaints about bad fields are logged while the
    // file is read.
    LogCapture log;
    std::string error;
    auto odd = Material::Load("Odd", error);
    auto broken = Material::Load("Broken", error);
    // The last check reads error after this load, so it also relies on a successful load leaving
    // the earlier message in place.
    auto ground = Material::Load("Ground", error);
    // Put back before the first ASSERT, which leaves the test at once when it fails and would
    // otherwise skip this line.
    Assets::SetRoot(engine::test::AssetsDir());

    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Color(), glm::vec4(1.0f));
    // The file lists three numbers; the missing alpha becomes 1.
    EXPECT_EQ(odd->GetColor("_EmissionColor"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FALSE(odd->HasProperty("_Rim"));
    EXPECT_TRUE(odd->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'Odd': field 'color' is not a colour; using white"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'Odd': colour '_Rim' is not a colour; ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'Odd': a keyword is not a text; ignored"));
    EXPECT_EQ(odd->DrawLayer(), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "material 'Odd': field 'drawLayer' is not a whole number from -100 to 100; using 0"));
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->DrawLayer(), -1);
    EXPECT_EQ(ground->CreateInstance()->DrawLayer(), -1) << "an instance keeps the layer";
    EXPECT_EQ(broken, nullptr);
    EXPECT_NE(error.find("Broken.json: not valid JSON"), std::string::npos) << error;
}

}  // namespace
