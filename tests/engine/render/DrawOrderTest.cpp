// What the world pass keeps and what it drops: faces sort whole (a flat
// thing lying on a surface is drawn over it), a depth bias moves a renderer
// forward in the order, a lower draw layer puts a material under everything
// else, kept triangles follow moves and recolouring, and specks under a
// pixel are dropped from large parts only.
#include "RenderFixture.h"

using namespace engine;

namespace {

class DrawOrderTest : public test::RenderFixture {
protected:
    // A flat quad lying face up at `y` (edge `size` world units), drawn in pure `red`.
    MeshRenderer& Lying(const std::string& name, float y, float size, float red) {
        MeshRenderer& r = MakeShape(name, MeshShape::Quad, {0, y, 0}, glm::vec4(1), {size, size, 1});
        r.GetTransform().SetEulerAngles({90, 0, 0});
        Material& m = r.GetMaterial();
        m.SetColor(glm::vec4(0, 0, 0, 1));
        m.SetColor("_EmissionColor", glm::vec4(red, 0, 0, 1));
        m.EnableKeyword("_EMISSION");
        return r;
    }
    // Positions, in drawing order, of the vertices whose red channel is `red`.
    static std::vector<std::size_t> Where(const DrawList& list, float red) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < list.Vertices().size(); ++i)
            if (std::abs(list.Vertices()[i].color.r - red) < 1e-3f) at.push_back(i);
        return at;
    }
};

TEST_F(DrawOrderTest, AQuadLyingOnALargerOneIsDrawnWhollyOverIt) {
    // Looking down on a floor: per triangle, the floor's near half would sort
    // in front of the mat's far half and cut a wedge out of it. A level
    // camera above them gives both the same view depth; the mat is still
    // the nearer, whichever was made first.
    struct Case {
        const char* what;
        glm::vec3 cameraEuler;
        float matY;
        float matBias;
        bool matFirst;
        bool matOnTop;
    } cases[] = {
        {"a hair above the floor", {30, 0, 0}, 0.01f, 0.0f, false, true},
        {"above, seen by a level camera, made first", {0, 0, 0}, 0.01f, 0.0f, true, true},
        {"a hair below the floor: hidden", {30, 0, 0}, -0.01f, 0.0f, false, false},
        {"below, with a depth bias", {30, 0, 0}, -0.01f, 0.05f, false, true},
    };
    Camera& camera = MakeCamera({0, 5, -8});
    RenderSystem render(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.GetTransform().SetEulerAngles(c.cameraEuler);
        MeshRenderer* mat = c.matFirst ? &Lying("Mat", c.matY, 4.0f, 0.75f) : nullptr;
        MeshRenderer& floor = Lying("Floor", 0.0f, 8.0f, 0.25f);
        if (!mat) mat = &Lying("Mat", c.matY, 4.0f, 0.75f);
        mat->depthBias = c.matBias;
        render.BuildFrame();
        const auto floorAt = Where(render.GetDrawList(), 0.25f), matAt = Where(render.GetDrawList(), 0.75f);
        ASSERT_EQ(floorAt.size(), 6u);
        ASSERT_EQ(matAt.size(), 6u);
        if (c.matOnTop)
            EXPECT_LT(floorAt.back(), matAt.front());
        else
            EXPECT_LT(matAt.back(), floorAt.front());
        Engine::Destroy(floor.GetGameObject());
        Engine::Destroy(mat->GetGameObject());
    }
}

TEST_F(DrawOrderTest, ALowerDrawLayerGoesUnderWhatStandsOnItHoweverNearItsFaceIs) {
    // A post at the back of a wide floor is farther from the eye than the
    // floor's centre; by distance alone the floor would be painted over it.
    MakeCamera({0, 5, -8}, {30, 0, 0});
    RenderSystem render(engine);
    MeshRenderer& floor = Lying("Floor", 0.0f, 8.0f, 0.25f);
    MeshRenderer& post = MakeShape("Post", MeshShape::Box, {0, 0.5f, 3.5f}, glm::vec4(1), {0.5f, 1.0f, 0.5f});
    post.GetMaterial().SetColor(glm::vec4(0, 0, 0, 1));
    post.GetMaterial().SetColor("_EmissionColor", glm::vec4(0.75f, 0, 0, 1));
    post.GetMaterial().EnableKeyword("_EMISSION");
    floor.GetMaterial().SetDrawLayer(-1);
    render.BuildFrame();
    const auto floorAt = Where(render.GetDrawList(), 0.25f), postAt = Where(render.GetDrawList(), 0.75f);
    ASSERT_FALSE(floorAt.empty());
    ASSERT_FALSE(postAt.empty());
    EXPECT_LT(floorAt.back(), postAt.front());
}

TEST_F(DrawOrderTest, KeptTrianglesFollowMovesRecolouringAndTheLight) {
    MakeCamera({0, 0, -10});
    RenderSystem render(engine);
    MeshRenderer& box = MakeShape("Box", MeshShape::Box, {0, 0, 0}, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    GameObject& parent = engine.CreateGameObject("Parent");
    box.GetTransform().SetParent(&parent.GetTransform());
    auto firstVertex = [&] {
        render.BuildFrame();
        return render.GetDrawList().Vertices().front();
    };
    const DrawVertex still = firstVertex();
    EXPECT_EQ(firstVertex().position, still.position);
    EXPECT_EQ(firstVertex().color, still.color);

    parent.GetTransform().SetPosition({1, 0, 0});  // moved through its parent
    const DrawVertex moved = firstVertex();
    EXPECT_GT(moved.position.x, still.position.x + 10.0f);

    box.SharedMaterial()->SetColor(glm::vec4(1, 0, 0, 1));  // shared material recoloured in place
    const DrawVertex red = firstVertex();
    EXPECT_GT(red.color.r, moved.color.r);
    EXPECT_LT(red.color.g, moved.color.g);

    GameObject& sun = engine.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({0, 0, 0});  // shining straight at the face
    sun.AddComponent<Light>().intensity = 2.0f;
    EXPECT_GT(firstVertex().color.r, red.color.r);
}

TEST_F(DrawOrderTest, SpecksOfLargePartsAreDroppedButSmallPartsStayWhole) {
    // A long, thin rod seen a little from the side: its end face is far
    // under a pixel, its front face is not.
    MakeCamera({-3, 0, -10}, {0, 15, 0});
    RenderSystem render(engine);
    MakeShape("Rod", MeshShape::Box, {0, 0, 0}, glm::vec4(1), {4.0f, 0.01f, 0.004f});
    render.BuildFrame();
    EXPECT_EQ(render.WorldTriangleCount(), 2u) << "the front face only";

    // A bead a few pixels across keeps every triangle it shows, however small.
    MakeShape("Bead", MeshShape::Sphere, {0, 2, 0}, glm::vec4(1), glm::vec3(0.04f));
    render.BuildFrame();
    EXPECT_GE(render.WorldTriangleCount(), 2u + 8u) << "its front faces, each far under a pixel";
}

}  // namespace
