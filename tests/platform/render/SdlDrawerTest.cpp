// The software drawer: what the engine projects is where pixels land, y up,
// text and images drawn, screenshots written as PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "platform/render/SdlDrawer.h"

using namespace engine;

namespace {

constexpr glm::ivec2 SIZE{540, 960};

// GoogleTest builds a new fixture for each test, so engine and drawer start afresh every time.
class SdlDrawerTest : public ::testing::Test {
protected:
    // The asset root and the screen size are set through static calls and outlive a fixture, so
    // each test sets them again. One test below points the root at its own directory and relies on
    // this for the tests after it.
    SdlDrawerTest() {
        Assets::SetRoot(engine::test::AssetsDir());
        Screen::SetSize(SIZE);
        drawer = platform::SdlDrawer::CreateSoftware(SIZE);
    }

    // Centre of the pixels that are (close to) `color`, and how many there are.
    std::pair<glm::vec2, int> Blob(const glm::u8vec4& color) const {
        // Summed in double, because a large blob adds up hundreds of thousands of coordinates,
        // where float would lose precision.
        glm::dvec2 sum(0.0);
        int count = 0;
        for (int y = 0; y < SIZE.y; ++y)
            for (int x = 0; x < SIZE.x; ++x) {
                // Widened to signed integers before subtracting, as unsigned bytes would wrap
                // around below zero. Each channel, alpha included, may differ by 2.
                const glm::ivec4 p = glm::ivec4(drawer->ReadPixel({x, y}));
                if (glm::all(glm::lessThanEqual(glm::abs(p - glm::ivec4(color)), glm::ivec4(2)))) {
                    // The half moves from the pixel's index to its centre, to match the camera's
                    // continuous coordinates. Pixels 10 and 11 of row 20 give the centre (11,
                    // 20.5).
                    sum += glm::dvec2(x + 0.5, y + 0.5);
                    ++count;
                }
            }
        // With no match there is nothing to divide by; (-1, -1) is a place no pixel can have.
        return {count ? glm::vec2(sum / static_cast<double>(count)) : glm::vec2(-1), count};
    }

    // Declared before the drawer, so it is destroyed after it.
    Engine engine;
    std::unique_ptr<platform::SdlDrawer> drawer;
};

// Compares two separate paths, the pixels that the drawer fills and the point that the camera
// computes, over several camera poses.
TEST_F(SdlDrawerTest, AMarkerIsDrawnWhereTheCameraProjectsIt) {
    ASSERT_TRUE(drawer);
    GameObject& eye = engine.CreateGameObject("Main Camera");
    eye.SetTag("MainCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = {0, 0, 0, 1};
    auto& marker = engine.CreateGameObject("Marker").AddComponent<MeshRenderer>();
    marker.mesh = MeshShape::Sphere;
    marker.GetTransform().SetLocalScale(glm::vec3(0.3f));
    auto& glow = marker.GetMaterial();
    // Black base colour with white emission keeps the sphere evenly white whatever the lighting.
    // Shading would push pixels outside Blob's tolerance and shift the measured centre.
    glow.SetColor(glm::vec4(0, 0, 0, 1));
    glow.SetColor("_EmissionColor", glm::vec4(1, 1, 1, 1));
    glow.EnableKeyword("_EMISSION");
    RenderSystem render(engine);

    struct Case {
        glm::vec3 cameraPosition, cameraEuler, marker;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, -10}, {0, 0, 0}, {2, 3.5f, 0}},    // upper right: y grows upwards
        {{0, 0, -10}, {0, 0, 0}, {-2.2f, -4, 1}},  // lower left, a little farther
        {{1, 2, -8}, {10, -15, 0}, {-1, 1, 2}},    // a turned camera
        {{0, 5, -6}, {35, 0, 0}, {0.5f, 0, 0}},    // looking down
    };
    for (const Case& c : cases) {
        eye.GetTransform().SetPosition(c.cameraPosition);
        eye.GetTransform().SetEulerAngles(c.cameraEuler);
        marker.GetTransform().SetPosition(c.marker);
        // Has to follow the moves above, so that the draw list holds this case's poses and not the
        // previous ones.
        render.BuildFrame();
        drawer->Draw(render.GetDrawList());
        const auto [centre, pixels] = Blob({255, 255, 255, 255});
        const glm::vec3 expected = camera.WorldToScreenPoint(c.marker);
        // Checked before the centre, since an unseen marker would report (-1, -1) and give a
        // misleading position error.
        ASSERT_GT(pixels, 20) << "marker at " << c.marker.x << "," << c.marker.y;
        EXPECT_NEAR(centre.x, expected.x, 1.0f) << "marker at " << c.marker.x << "," << c.marker.y;
        EXPECT_NEAR(centre.y, expected.y, 1.0f) << "marker at " << c.marker.x << "," << c.marker.y;
    }
}

TEST_F(SdlDrawerTest, ClearColourRectanglesAndClippingLandOnTheRightPixels) {
    DrawList list(SIZE);
    list.SetClearColor({0, 0, 1, 1});
    list.AddRect({10, 20, 30, 40}, {1, 0, 0, 1});  // x 10–40, y 20–60 from the bottom
    // Leaves x 100–150 and y 100–150 open. The green rectangle covers the whole surface, so any
    // green outside that square means the clip failed.
    list.SetClip({100, 100, 50, 50});
    list.AddRect({0, 0, 540, 960}, {0, 1, 0, 1});
    list.ResetClip();
    drawer->Draw(list);
    EXPECT_EQ(drawer->ReadPixel({5, 5}), glm::u8vec4(0, 0, 255, 255));
    // With y flipped, the red rectangle would lie at y 900–940 and this pixel would be blue.
    EXPECT_EQ(drawer->ReadPixel({20, 30}), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(drawer->ReadPixel({20, 70}), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(drawer->ReadPixel({120, 120}), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(drawer->ReadPixel({160, 120}), glm::u8vec4(0, 0, 255, 255)) << "outside the clip";
}

TEST_F(SdlDrawerTest, TextIsDrawnInsideItsBoxAndMeasuredAsDrawn) {
    // The glyphs come from an installed font, so without one the test is skipped instead of
    // failing.
    if (platform::FontCache::FindFont(false).empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DrawList list(SIZE);
    list.AddText("Stage 12", {0, 400, 540, 100}, 48.0f, {1, 1, 1, 1}, TextAlign::Center);
    drawer->Draw(list);
    // The bounds start inside out, so the first lit pixel sets all four. The text is white, so its
    // red channel alone tells whether a pixel is lit.
    int lit = 0, left = SIZE.x, right = 0, bottom = SIZE.y, top = 0;
    for (int y = 0; y < SIZE.y; ++y)
        for (int x = 0; x < SIZE.x; ++x)
            if (drawer->ReadPixel({x, y}).r > 128) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    ASSERT_GT(lit, 200);
    EXPECT_GE(bottom, 400);
    EXPECT_LE(top, 500);
    // The box spans x 0–540, so its middle is 270.
    EXPECT_NEAR((left + right) * 0.5f, 270.0f, 4.0f) << "centred";
    // The measured advance width includes the side bearings of the first and last glyph.
    const glm::vec2 measured = drawer->Measurer().Measure("Stage 12", 48.0f);
    // Both end columns are lit, hence the + 1. The 6% leaves room for the bearings: a measured
    // width of 200 allows 12 pixels.
    EXPECT_NEAR(static_cast<float>(right - left + 1), measured.x, 0.06f * measured.x);
    EXPECT_GE(measured.y, static_cast<float>(top - bottom + 1));
}

TEST_F(SdlDrawerTest, ImagesAreReadFromTheAssetsWithTheirBottomRowAtVZero) {
    test::TempDir dir;
    // Top half red, bottom half blue (SDL's first row is the image's top).
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(image);
    const SDL_Rect top{0, 0, 64, 32}, bottom{0, 32, 64, 32};
    SDL_FillRect(image, &top, SDL_MapRGBA(image->format, 255, 0, 0, 255));
    SDL_FillRect(image, &bottom, SDL_MapRGBA(image->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(image, (dir / "two.png").c_str()), 0);
    SDL_FreeSurface(image);
    // Moved only now that the file exists; the names given to AddTexture below are looked up under
    // this root.
    Assets::SetRoot(dir.Path());

    DrawList list(SIZE);
    list.AddTexture("two.png", {100, 100, 200, 200}, {0, 0, 1, 1}, {1, 1, 1, 1});
    // A name with no file behind it must neither stop the drawing nor leave a mark.
    list.AddTexture("missing.png", {300, 300, 50, 50}, {0, 0, 1, 1}, {1, 1, 1, 1});
    drawer->Draw(list);
    // The image covers y 100–300 with its colour seam at 200. Sampling at 120 and 280 stays clear
    // of the seam, where scaling may blend the two colours.
    EXPECT_EQ(drawer->ReadPixel({200, 120}), glm::u8vec4(0, 0, 255, 255)) << "bottom of the rectangle";
    EXPECT_EQ(drawer->ReadPixel({200, 280}), glm::u8vec4(255, 0, 0, 255)) << "top of the rectangle";
    EXPECT_EQ(drawer->ReadPixel({320, 320}), glm::u8vec4(0, 0, 0, 255)) << "a missing image draws nothing";
}

TEST_F(SdlDrawerTest, AScreenshotIsAPngOfWhatWasDrawn) {
    test::TempDir dir;
    // Deliberately not SIZE, so the drawer has to change its surface to match the list.
    DrawList list({64, 32});
    list.SetClearColor({0.2f, 0.4f, 0.6f, 1});
    list.AddRect({0, 0, 32, 16}, {1, 1, 0, 1});
    drawer->Draw(list);
    EXPECT_EQ(drawer->Size(), glm::ivec2(64, 32)) << "the surface follows the list";
    ASSERT_TRUE(drawer->SavePng(dir / "shot.png"));
    SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 32);
    // On a little-endian machine this format lies in memory as R, G, B, A, the order in which the
    // bytes are compared below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
    // Bottom-left pixel (last row in the file) is yellow; top-right is the clear colour.
    const Uint8* bottomLeft = bytes + 31 * rgba->pitch;
    EXPECT_EQ(glm::u8vec4(bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]),
              glm::u8vec4(255, 255, 0, 255));
    // The first row in the file is the top one; its last pixel, 63, starts 63 * 4 bytes in.
    const Uint8* topRight = bytes + 63 * 4;
    // The clear colour scaled to bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    EXPECT_EQ(glm::u8vec4(topRight[0], topRight[1], topRight[2], topRight[3]),
              glm::u8vec4(51, 102, 153, 255));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    // A missing directory is reported as false; the caller has to create it beforehand.
    EXPECT_FALSE(drawer->SavePng(dir / "no-such-dir" / "shot.png"));
}

}  // namespace
