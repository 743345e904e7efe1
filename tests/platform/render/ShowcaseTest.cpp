// The showcase scene (assets/scenes/Showcase.json) loaded, played and drawn
// headless: a box, a walking capsule character, a spark burst, a trail.
#include <gtest/gtest.h>

#include <set>

#include "common/AssetRoot.h"
#include "common/EngineStack.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "platform/render/SdlDrawer.h"

using namespace engine;

namespace {

// Width by height, a portrait frame. The engine's screen and the drawer's surface both take this
// size, so a pixel from ScreenOf can be passed to ReadPixel without scaling.
constexpr glm::ivec2 SIZE{540, 960};

class ShowcaseTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the engine is ready to load the
    // scene. A failure is kept in loaded and drawer for the tests to assert, because the fatal
    // ASSERT macros cannot be used in a constructor.
    ShowcaseTest() {
        loaded = Assets::RegisterSceneFile(engine, "Showcase") && engine.LoadSceneNow("Showcase");
        drawer = platform::SdlDrawer::CreateSoftware(SIZE);
    }

    // Each frame advances a fixed 1/60 s, so Play(30) is half a second of scene time however fast
    // the machine is.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Alpha is dropped and the bytes are widened to signed ints, so that Shows can subtract two
    // colours without wrapping below zero.
    glm::ivec3 Rgb(glm::ivec2 pixel) const { return glm::ivec3(glm::ivec4(drawer->ReadPixel(pixel))); }
    // Rounds to the nearest byte: 0.2 becomes 51, and 0.999 becomes 255 where truncation would
    // give 254.
    static glm::ivec3 Bytes(const glm::vec3& color) { return glm::ivec3(glm::round(color * 255.0f)); }
    // The pixel's colour is within 2 of `expected` in every channel.
    ::testing::AssertionResult Shows(glm::ivec2 pixel, const glm::ivec3& expected) const {
        const glm::ivec3 actual = Rgb(pixel);
        if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::ivec3(2))))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << pixel.x << ", " << pixel.y << ") is " << actual.r << " " << actual.g << " "
               << actual.b << ", expected " << expected.r << " " << expected.g << " " << expected.b;
    }
    // Floors to the pixel that contains the projected point. It dereferences the main camera, so
    // the scene must have loaded first.
    glm::ivec2 ScreenOf(const glm::vec3& world) const {
        return glm::ivec2(glm::floor(glm::vec2(Camera::Main()->WorldToScreenPoint(world))));
    }

    // Must stay declared before engine and render, which are references obtained from it. The
    // drawer, declared later, is destroyed before the stack.
    engine::test::EngineStack stack{
        {.Assets = engine::test::AssetsDir(), .ScreenSize = SIZE, .Render = true}};
    Engine& engine = stack.GetEngine();
    RenderSystem& render = stack.Render();
    std::unique_ptr<platform::SdlDrawer> drawer;
    bool loaded = false;
};

TEST_F(ShowcaseTest, LoadsWithOneOfEachAndAnimates) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(Camera::Main(), nullptr);
    auto* character = engine.Find("Character")->GetComponent<Animator>();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->CurrentStateName(), "Walking");
    auto* sparks = engine.FindObjectOfType<ParticleSystem>();
    auto* trail = engine.FindObjectOfType<TrailRenderer>();
    ASSERT_TRUE(sparks && trail);
    // A copy taken before playing, since the transform itself changes as the clip runs.
    const glm::vec3 legBefore = engine.Find("LegL")->GetTransform().LocalEulerAngles();
    Play(30);
    EXPECT_NE(engine.Find("LegL")->GetTransform().LocalEulerAngles(), legBefore)
        << "the walk clip moves the legs";
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_GT(sparks->ParticleCount(), 10u);
    EXPECT_GT(trail->PositionCount(), 5u) << "the orbit clip drags the trail along";
}

TEST_F(ShowcaseTest, AScreenshotShowsTheSceneInItsColours) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(drawer);
    Play(30);
    drawer->Draw(render.GetDrawList());
    test::TempDir dir;
    ASSERT_TRUE(drawer->SavePng(dir / "showcase.png"));

    std::set<std::uint32_t> colours;
    // Every third pixel in each direction is enough: 180 × 320 = 57600 samples.
    for (int y = 0; y < SIZE.y; y += 3)
        for (int x = 0; x < SIZE.x; x += 3) {
            const glm::u8vec4 p = drawer->ReadPixel({x, y});
            // Packs red, green and blue into one 24-bit key, so the set counts distinct colours
            // and ignores alpha.
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                           p.b);
        }
    EXPECT_GT(colours.size(), 40u) << "not a blank frame";

    // Expected colours are computed from the scene's own light and materials, so retuning either
    // does not break the checks below. Only the sample points and normals are fixed here.
    const LightingSetup light = Light::Current();
    std::string error;
    // Sky: the camera's background at the top of the frame.
    EXPECT_TRUE(Shows({270, 950}, Bytes(glm::vec3(Camera::Main()->backgroundColor))));
    // The ground's top face, in front of everything, between the crate and the character.
    const glm::vec3 ground = glm::vec3(Material::Load("Showcase/Ground", error)->Color());
    // The sample point lies on a face whose normal points straight up.
    EXPECT_TRUE(
        Shows(ScreenOf({0.0f, -0.5f, -1.6f}), Bytes(light.Shade({0, 1, 0}, ground, glm::vec3(0.0f)))));
    // The crate's front face, turned 25° about y.
    const glm::vec3 crate = glm::vec3(Material::Load("Showcase/Crate", error)->Color());
    // The unit normal of the untilted front face, turned with the crate. It stays one unit long,
    // so half of it leads from the crate's centre to the middle of that face.
    const glm::vec3 front = EulerToQuat({0, 25, 0}) * glm::vec3(0, 0, -1);
    const glm::ivec2 crateCentre = ScreenOf(glm::vec3(-1.6f, -0.25f, 0) + front * 0.5f);
    EXPECT_TRUE(Shows(crateCentre, Bytes(light.Shade(front, crate, glm::vec3(0.0f)))));
    // The wall behind, facing the camera.
    const glm::vec3 wall = glm::vec3(Material::Load("Showcase/Wall", error)->Color());
    EXPECT_TRUE(Shows(ScreenOf({2.6f, 3.0f, 3}), Bytes(light.Shade({0, 0, -1}, wall, glm::vec3(0.0f)))));
}

}  // namespace
