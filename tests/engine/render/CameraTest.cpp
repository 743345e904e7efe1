// Camera projection: screen pixels with the origin at the bottom left, a
// left-handed view along +z, and rays that go back through the same points.
#include <glm/gtc/epsilon.hpp>

#include "RenderFixture.h"

using namespace engine;

namespace {

// Places cameras at known poses on the fixture's 540×960 screen and compares projected points with
// pixel positions worked out by hand. The tests then turn pixels back into world points and rays,
// shrink the viewport, and take the tagged camera away by deactivating, disabling and destroying
// it. No engine frame is run in between, so projection and the main camera lookup must answer from
// the state as it is at the call.
class CameraTest : public test::RenderFixture {};

TEST_F(CameraTest, LooksAlongPlusZWithYUpAndOriginBottomLeft) {
    Camera& camera = MakeCamera({0, 0, -10});
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);  // depth in front of the camera
    const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, centre.x);
    EXPECT_GT(up.y, centre.y);
    // 60° vertical field of view: at 10 units the half height is 10·tan 30° and fills 480 pixels.
    EXPECT_NEAR(up.y - centre.y, 480.0f / (10.0f * std::tan(glm::radians(30.0f))), 1e-2f);
    EXPECT_NEAR(right.x - centre.x, up.y - centre.y, 1e-2f);    // square pixels
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, ScreenPointsAndRaysGoBackToTheWorldPoint) {
    Camera& camera = MakeCamera({1, 2, -8}, {12, -20, 5});
    camera.fieldOfView = 50.0f;
    const glm::vec3 points[] = {{0, 0, 0}, {-2, 3, 1}, {3, -1, 4}, {0.5f, 0.5f, -3}};
    for (const glm::vec3& p : points) {
        const glm::vec3 screen = camera.WorldToScreenPoint(p);
        // The z of the screen point is its depth; x and y alone would fix only a line through the
        // world.
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(back, p, 1e-3f))) << p.x << "," << p.y << "," << p.z;
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The direction has unit length, so this dot product is the distance along the ray to the
        // point nearest p.
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(ray.GetPoint(along), p), 1e-3f);
    }
}

TEST_F(CameraTest, ViewportRectOffsetsAndScalesPixels) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.rect = {0.5f, 0.25f, 0.5f, 0.5f};
    const glm::vec4 pixels = camera.PixelRect();
    EXPECT_EQ(pixels, glm::vec4(270, 240, 270, 480));
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // Half the viewport is added to its offset: 270 + 270 / 2 = 405 across and 240 + 480 / 2 = 480
    // up.
    EXPECT_NEAR(centre.x, 405.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    Screen::SetSize({1080, 1920});
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 0}).x, 810.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject& other = engine.CreateGameObject("Preview");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& main = MakeCamera();
    EXPECT_EQ(Camera::Main(), &main);
    main.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main.GetGameObject().SetActive(true);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the null after Destroy can come only from the destruction.
    main.SetEnabled(true);
    Engine::Destroy(main.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
