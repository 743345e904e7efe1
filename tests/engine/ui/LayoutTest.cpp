// Canvas scaling and the placement of UI objects on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// ScaleFactor takes the screen size as an argument, so a bare engine with one canvas is enough and
// the global screen size plays no part.
TEST(CanvasScale, ReferenceResolutionScaledToTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // On a 1080×1080 screen the width fits at 1080 / 1080 = 1 and the height at 1080 / 1920 =
    // 0.5625. Match 0 takes the first, 1 the second, and 0.5 gives √(1 × 0.5625) = 0.75, where an
    // arithmetic mean would give about 0.78.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},    {{540, 960}, 0.5f, 0.5f},
        {{2160, 3840}, 0.0f, 2.0f},    {{1080, 1080}, 0.0f, 1.0f},
        {{1080, 1080}, 1.0f, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f},  // geometric mean of the two fits
        {{1080, 1080}, 7.0f, 0.5625f},                               // match clamped to 0–1
    };
    Engine engine;
    auto& canvas = engine.CreateGameObject("Canvas").AddComponent<Canvas>();
    for (const Case& c : cases) {
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    canvas.SetReferenceResolution({0, -5});  // bad data: the reference resolution instead
    canvas.SetMatchWidthOrHeight(0.5f);
    // With 1080×1920 in use again, both fits are one half, 540 / 1080 and 960 / 1920.
    EXPECT_NEAR(canvas.ScaleFactor({540, 960}), 0.5f, 1e-5f);
}

class LayoutTest : public UiFixture {
protected:
    // An unknown name is reported as a failure and yields a default rectangle, so the test carries
    // on instead of reading an empty optional.
    UiRect RectOf(const std::string& name) {
        auto rect = ui.ScreenRectOf(name);
        EXPECT_TRUE(rect) << name;
        return rect.value_or(UiRect{});
    }
    static void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
        EXPECT_NEAR(r.Min.x, min.x, 1e-3f);
        EXPECT_NEAR(r.Min.y, min.y, 1e-3f);
        EXPECT_NEAR(r.Max.x, max.x, 1e-3f);
        EXPECT_NEAR(r.Max.y, max.y, 1e-3f);
    }
};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceRectangles) {
    // Canvas units at half scale on a 540×960 screen.
    Element("Centre", nullptr, {0.5f, 0.5f}, {200, 100});
    Element("TopRight", nullptr, {1, 1}, {200, 100}, {-20, -40})
        .GetComponent<RectTransform>()
        ->SetPivot({1, 1});
    // The margins are left, bottom, right and top. Halved, they are 20, 50, 30 and 100 pixels,
    // which leaves x 20–510 and y 50–860.
    Element("Margins", nullptr, {0, 0}, {0, 0}).GetComponent<RectTransform>()->Stretch(40, 100, 60, 200);
    auto& bar = *Element("BottomBar", nullptr, {0, 0}, {0, 160}).GetComponent<RectTransform>();
    // Where the anchors lie apart, the size is added to the span between them, so a width of 0
    // means the full 540 pixels.
    bar.SetAnchors({0, 0}, {1, 0});  // stretches in x, fixed height
    bar.SetPivot({0.5f, 0});

    ExpectRect(RectOf("Centre"), {220, 455}, {320, 505});
    // The pivot {1, 1} makes the offset place the upper right corner: (540, 960) minus (10, 20) is
    // (530, 940), and the 100×50 pixels extend left and down from there.
    ExpectRect(RectOf("TopRight"), {430, 890}, {530, 940});
    ExpectRect(RectOf("Margins"), {20, 50}, {510, 860});
    ExpectRect(RectOf("BottomBar"), {0, 0}, {540, 80});
}

TEST_F(LayoutTest, ChildrenLayInsideTheirParentAndFollowItsScale) {
    GameObject& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {800, 600});
    Element("Corner", &panel, {0, 0}, {100, 100}).GetComponent<RectTransform>()->SetPivot({0, 0});
    GameObject& filler = engine.CreateGameObject("Filler", &panel.GetTransform());  // no layout: fills

    ExpectRect(RectOf("Panel"), {70, 330}, {470, 630});
    ExpectRect(RectOf("Corner"), {70, 330}, {120, 380});
    ExpectRect(RectOf("Filler"), {70, 330}, {470, 630});

    // The panel shrinks from 400×300 to 200×150 pixels around (270, 480). The corner element keeps
    // its place at the panel's lower left, and its side goes from 50 to 25 pixels.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // scales about the pivot (its centre)
    ExpectRect(RectOf("Panel"), {170, 405}, {370, 555});
    ExpectRect(RectOf("Corner"), {170, 405}, {195, 430});
    (void)filler;
}

TEST_F(LayoutTest, OnlyShownObjectsAreFoundByName) {
    GameObject& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {800, 600});
    Element("Inner", &panel, {0.5f, 0.5f}, {100, 100});
    // Its centre lies on the screen's origin, so the centre alone tells which of the two elements
    // was found.
    Element("Inner", nullptr, {0, 0}, {100, 100});  // same name, later in drawing order
    EXPECT_EQ(RectOf("Inner").Center(), glm::vec2(270, 480));

    // The search passes over a hidden match and goes on to the next one, instead of giving up on
    // the name.
    panel.SetActive(false);
    EXPECT_EQ(RectOf("Inner").Center(), glm::vec2(0, 0));
    panel.SetActive(true);
    panel.AddComponent<Canvas>().SetEnabled(false);  // a disabled inner canvas hides its subtree
    EXPECT_EQ(RectOf("Inner").Center(), glm::vec2(0, 0));
    canvas->SetEnabled(false);
    EXPECT_FALSE(ui.FindElement("Inner"));
    // Objects outside any canvas are no UI elements.
    engine.CreateGameObject("Loose");
    EXPECT_FALSE(ui.FindElement("Loose"));
}

TEST_F(LayoutTest, ReferencePointsScaleToTheScreen) {
    EXPECT_EQ(UiSystem::ReferenceToScreen({540, 960}), glm::vec2(270, 480));
    Screen::SetSize({1080, 1080});
    // Each axis is scaled on its own: 1920 becomes 1080 while x stays 1080. This differs from a
    // canvas, which uses a single factor for both axes.
    EXPECT_EQ(UiSystem::ReferenceToScreen({1080, 1920}), glm::vec2(1080, 1080));
}

}  // namespace
