// The render pass: what the draw list holds, in which order.
#include "RenderFixture.h"

using namespace engine;

namespace {

// Builds small scenes, runs the render pass and inspects the draw list it leaves behind. Objects
// are told apart by colour: Glow gives a renderer a known red value, and RangeOfRed finds where
// that value sits in the vertex array, so positions in the array stand for drawing order. Other
// tests count world triangles or look at the kinds and rectangles of the commands. Most call
// BuildFrame directly, after each change to the scene, because the list shows the scene as it was
// at the last build.
class RenderSystemTest : public test::RenderFixture {
protected:
    // Indices of the first and last triangle vertex whose colour has `red` as its red channel.
    std::pair<long, long> RangeOfRed(const DrawList& list, float red) {
        // Both stay -1 when the colour is missing, so callers check first before comparing
        // positions. The range may enclose vertices of other colours, as only its ends are
        // recorded.
        long first = -1, last = -1;
        const auto& v = list.Vertices();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::abs(v[i].color.r - red) < 1e-3f) {
                if (first < 0) first = static_cast<long>(i);
                last = static_cast<long>(i);
            }
        return {first, last};
    }
    // Emissive, unlit-looking material so the drawn red channel is exactly `red`.
    void Glow(MeshRenderer& r, float red) {
        Material& m = r.GetMaterial();
        // A black base reflects no light, which leaves the emission as the only source of red.
        m.SetColor(glm::vec4(0, 0, 0, 1));
        m.SetColor("_EmissionColor", glm::vec4(red, 0, 0, 1));
        m.EnableKeyword("_EMISSION");
    }
};

TEST_F(RenderSystemTest, TrianglesAreSortedBackToFrontAcrossObjects) {
    MakeCamera({0, 0, -10});
    RenderSystem render(engine);
    // Created near first, so creation order alone would draw them the wrong way round.
    MeshRenderer& near = MakeShape("Near", MeshShape::Box, {0.3f, 0, -2}, glm::vec4(1));
    MeshRenderer& far = MakeShape("Far", MeshShape::Sphere, {0, 0, 3}, glm::vec4(1), glm::vec3(3));
    Glow(near, 0.25f);
    Glow(far, 0.75f);
    render.BuildFrame();
    const auto [nearFirst, nearLast] = RangeOfRed(render.GetDrawList(), 0.25f);
    const auto [farFirst, farLast] = RangeOfRed(render.GetDrawList(), 0.75f);
    ASSERT_GE(nearFirst, 0);
    // Without this check a sphere that was not drawn would pass, since its -1 is less than any
    // position of the box.
    ASSERT_GE(farFirst, 0);
    EXPECT_LT(farLast, nearFirst);
}

TEST_F(RenderSystemTest, ClosedMeshesDrawOnlyTheFacesTurnedToTheCamera) {
    MakeCamera({0, 0, -10});
    RenderSystem render(engine);
    MakeShape("Box", MeshShape::Box, {0, 0, 0}, glm::vec4(1));
    render.BuildFrame();
    // The camera stands inside the planes of the four side faces, so those face away from it just
    // as the back does.
    EXPECT_EQ(render.WorldTriangleCount(), 2u) << "a box seen head-on shows one face";
    MakeShape("Quad", MeshShape::Quad, {3, 0, 0}, glm::vec4(1));
    render.BuildFrame();
    EXPECT_EQ(render.WorldTriangleCount(), 4u);
}

TEST_F(RenderSystemTest, CamerasDrawOnlyTheirLayersAndNothingBehindThem) {
    Camera& camera = MakeCamera({0, 0, -10});
    RenderSystem render(engine);
    MeshRenderer& box = MakeShape("Box", MeshShape::Box, {0, 0, 0}, glm::vec4(1));
    // Stays on its default layer, which the first mask lets through; the count of zero therefore
    // shows that it is dropped for being behind the camera, not for its layer.
    MakeShape("Behind", MeshShape::Box, {0, 0, -20}, glm::vec4(1));
    box.GetGameObject().SetLayer(9);
    camera.cullingMask = ~(1 << 9);
    render.BuildFrame();
    EXPECT_EQ(render.WorldTriangleCount(), 0u);
    camera.cullingMask = 1 << 9;
    render.BuildFrame();
    EXPECT_EQ(render.WorldTriangleCount(), 2u);
    box.SetEnabled(false);
    render.BuildFrame();
    EXPECT_EQ(render.WorldTriangleCount(), 0u);
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldAndBeforeCamerasMarkedAfterUI) {
    Camera& main = MakeCamera({0, 0, -10});
    main.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    Camera& preview = engine.CreateGameObject("Preview").AddComponent<Camera>();
    preview.GetTransform().SetPosition({0, 0, -10});
    preview.renderAfterUI = true;
    preview.clearFlags = CameraClearFlags::Nothing;
    // Fractions of the screen: on 540×960 this gives the clip rectangle 135, 240, 270, 480
    // expected below.
    preview.rect = {0.25f, 0.25f, 0.5f, 0.5f};
    RenderSystem render(engine);
    Glow(MakeShape("Model", MeshShape::Box, {0, 0, 0}, glm::vec4(1)), 0.5f);
    std::vector<std::string> order;
    render.AddOverlay([&](DrawList& list) {
        order.push_back("ui");
        list.AddText("Level 3", {0, 0, 100, 50}, 30, glm::vec4(1));
    });
    // The number sets the order, lower first, and an overlay added without one falls between -5
    // and 5. The returned handle is what RemoveOverlay takes.
    const int late = render.AddOverlay([&](DrawList&) { order.push_back("late"); }, 5);
    render.AddOverlay([&](DrawList&) { order.push_back("early"); }, -5);
    render.BuildFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "ui", "late"}));
    EXPECT_EQ(render.GetDrawList().ClearColor(), main.backgroundColor);

    const auto& commands = render.GetDrawList().Commands();
    auto text =
        std::find_if(commands.begin(), commands.end(), [](auto& c) { return c.kind == DrawKind::Text; });
    auto clip =
        std::find_if(commands.begin(), commands.end(), [](auto& c) { return c.kind == DrawKind::Clip; });
    // Both searches must have found something before the iterators are compared and clip is read.
    ASSERT_NE(text, commands.end());
    ASSERT_NE(clip, commands.end());
    EXPECT_LT(text, clip) << "the preview camera draws after the UI, clipped to its viewport";
    EXPECT_EQ(clip->rect, glm::vec4(135, 240, 270, 480));
    EXPECT_EQ(commands.back().kind, DrawKind::Clip);
    // An all-zero clip closes the list, so the preview's rectangle is not the last one in force.
    EXPECT_EQ(commands.back().rect, glm::vec4(0.0f));

    render.RemoveOverlay(late);
    // The callbacks append on each build; without clearing, the names from the first build would
    // still be in front.
    order.clear();
    render.BuildFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "ui"}));
}

TEST_F(RenderSystemTest, TheListFollowsTheScreenSizeAndRunsInTheFrameLoop) {
    MakeCamera();
    RenderSystem render(engine);
    MakeShape("Box", MeshShape::Box, {0, 0, 0}, glm::vec4(1));
    Screen::SetSize({1080, 1920});
    // No BuildFrame here: constructing the RenderSystem with the engine is enough for a frame to
    // fill the list, at the size the screen has by then.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(render.GetDrawList().Size(), glm::ivec2(1080, 1920));
    EXPECT_EQ(render.WorldTriangleCount(), 2u);
    Engine::Destroy(*engine.Find("Main Camera"));
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(render.GetDrawList().Commands().empty()) << "no camera, nothing drawn";
}

TEST_F(RenderSystemTest, ACompoundMeshFollowsItsBonesWithAMaterialPerPart) {
    Camera& camera = MakeCamera({0, 0, -10});
    RenderSystem render(engine);
    GameObject& model = engine.CreateGameObject("Model");
    GameObject& arm = engine.CreateGameObject("Arm", &model.GetTransform());
    arm.GetTransform().SetLocalPosition({2, 0, 0});
    auto& renderer = model.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterials({std::make_shared<Material>("Body"), std::make_shared<Material>("Hand")});
    MeshPart body;
    MeshPart hand;
    hand.bone = &arm.GetTransform();
    hand.material = 1;
    // The parts are copied into the renderer, so bone and material have to be set on hand before
    // this.
    renderer.parts = {body, hand};
    Glow(renderer, 0.25f);  // body only: GetMaterial instances the first slot
    // GetMaterials makes instances for the slots that lack one; slot 0 keeps the one Glow has
    // already coloured.
    Material& handMaterial = *renderer.GetMaterials()[1];
    handMaterial.SetColor(glm::vec4(0, 0, 0, 1));
    handMaterial.SetColor("_EmissionColor", glm::vec4(0.75f, 0, 0, 1));
    handMaterial.EnableKeyword("_EMISSION");
    render.BuildFrame();
    const DrawList& list = render.GetDrawList();
    const auto [first, last] = RangeOfRed(list, 0.75f);
    ASSERT_GE(first, 0);
    // The drawn hand spans exactly the projected corners of a unit box on the arm bone.
    glm::vec2 lowest(1e9f), highest(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs, so i = 5 gives the corner (2.5, -0.5, 0.5).
        const glm::vec3 corner{2.0f + ((i & 1) ? 0.5f : -0.5f), (i & 2) ? 0.5f : -0.5f,
                               (i & 4) ? 0.5f : -0.5f};
        const glm::vec2 s = glm::vec2(camera.WorldToScreenPoint(corner));
        lowest = glm::min(lowest, s);
        highest = glm::max(highest, s);
    }
    glm::vec2 drawnLow(1e9f), drawnHigh(-1e9f);
    for (long i = first; i <= last; ++i) {
        const DrawVertex& v = list.Vertices()[static_cast<std::size_t>(i)];
        // Triangles are sorted across parts, so the body's vertices may lie between the first and
        // last of the hand.
        if (std::abs(v.color.r - 0.75f) > 1e-3f) continue;
        drawnLow = glm::min(drawnLow, v.position);
        drawnHigh = glm::max(drawnHigh, v.position);
    }
    // Hidden faces are not drawn, yet the bounds still match. The left edge comes from the side
    // facing the camera, where the far corner lies further left (1.5 / 10.5 is less than 1.5 /
    // 9.5), and the other edges come from the front face.
    EXPECT_LT(glm::distance(drawnLow, lowest), 1e-2f);
    EXPECT_LT(glm::distance(drawnHigh, highest), 1e-2f);
}

}  // namespace
