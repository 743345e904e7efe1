// The trail: points laid as the object moves, fading out after the trail's time.
#include "RenderFixture.h"

using namespace engine;

namespace {

// Every test starts with its own engine and a single trail whose time is 0.3 s, since gtest builds
// a new fixture for each test.
class TrailRendererTest : public test::RenderFixture {
protected:
    TrailRendererTest() : trail(engine.CreateGameObject("Trail").AddComponent<TrailRenderer>()) {
        trail.SetTime(0.3f);
    }
    void MoveAndFrame(float x) {
        // The position is set before the frame runs, so the point laid in that frame is at the new
        // place. The step of 0.125 s is exact in binary, so the ages compared with the time carry
        // no rounding.
        trail.GetTransform().SetPosition({x, 0, 0});
        Frames(1, 0.125f);
    }
    TrailRenderer& trail;
};

TEST_F(TrailRendererTest, PointsDisappearOnceOlderThanTheTime) {
    MoveAndFrame(0.0f);  // t = 0.125
    MoveAndFrame(1.0f);  // 0.25
    MoveAndFrame(2.0f);  // 0.375
    ASSERT_EQ(trail.PositionCount(), 3u);
    MoveAndFrame(3.0f);  // 0.5: the first point (0.125) is 0.375 old
    ASSERT_EQ(trail.PositionCount(), 3u);
    EXPECT_EQ(trail.Points().front().position.x, 1.0f);
    Frames(3);  // standing still lays nothing new
    EXPECT_EQ(trail.PositionCount(), 0u);
}

TEST_F(TrailRendererTest, TimeZeroClearsTheTrailAtOnce) {
    MoveAndFrame(0.0f);
    MoveAndFrame(1.0f);
    ASSERT_EQ(trail.PositionCount(), 2u);
    // No frame runs between this call and the check, so SetTime itself has to drop the points.
    trail.SetTime(0.0f);
    EXPECT_EQ(trail.PositionCount(), 0u);
    MoveAndFrame(2.0f);
    EXPECT_EQ(trail.PositionCount(), 0u) << "with time 0 no point lives";
    trail.SetTime(0.3f);
    MoveAndFrame(3.0f);
    EXPECT_EQ(trail.PositionCount(), 1u);
}

TEST_F(TrailRendererTest, ShorteningTheTimeDropsOlderPointsAtOnce) {
    MoveAndFrame(0.0f);
    MoveAndFrame(1.0f);
    MoveAndFrame(2.0f);
    trail.SetTime(0.2f);  // now 0.375: only the point laid at 0.125 is 0.2 old or more
    EXPECT_EQ(trail.PositionCount(), 2u);
}

TEST_F(TrailRendererTest, TheRibbonFadesFromStartToEndColour) {
    MakeCamera({0, 0, -10});
    trail.startColor = {1, 1, 1, 1};
    trail.endColor = {1, 1, 1, 0};
    RenderSystem render(engine);
    MoveAndFrame(-2.0f);
    MoveAndFrame(0.0f);
    MoveAndFrame(2.0f);
    const DrawList& list = render.GetDrawList();
    // Both start outside the alpha range of 0 to 1. If no vertex fell into a band, newest would
    // stay -1 and oldest 2, and both checks would fail.
    float newest = -1.0f, oldest = 2.0f;
    for (const DrawVertex& v : list.Vertices()) {
        // The object moves from x = -2 to x = 2, so the newest end of the ribbon lies on the right
        // of the screen and the oldest on the left.
        if (v.position.x > 400) newest = std::max(newest, v.color.a);
        if (v.position.x < 150) oldest = std::min(oldest, v.color.a);
    }
    EXPECT_FLOAT_EQ(newest, 1.0f);
    EXPECT_LT(oldest, 0.7f);
}

}  // namespace
