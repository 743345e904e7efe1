// The system overlay tier: canvases at or above the system sort order draw
// after everything else and take pointer input first; a full-screen element
// there is modal.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

// Places a system canvas and an ordinary canvas one sort order below it beside the fixture's root
// canvas, then checks how the system tier competes with them. The first test probes input through
// Raycast and through queued pointer samples that reach the recorders writing to the shared log.
// The second builds a render frame and compares positions in its draw list, where a later index
// means drawn later.
class SystemOverlayTest : public UiFixture {
protected:
    SystemOverlayTest() {
        systemObject = &engine.CreateGameObject("SystemCanvas");
        systemObject->AddComponent<Canvas>().SetSortOrder(SystemOverlay::SYSTEM_SORT_ORDER);
        // An ordinary canvas with a higher order than the game's, still below the system tier.
        GameObject& high = engine.CreateGameObject("HighCanvas");
        high.AddComponent<Canvas>().SetSortOrder(SystemOverlay::SYSTEM_SORT_ORDER - 1);
        highObject = &high;
    }
    GameObject* systemObject = nullptr;
    GameObject* highObject = nullptr;
    const glm::vec2 centre{270, 480};
};

TEST_F(SystemOverlayTest, TheSystemTierTakesThePointerFirstAndAFullScreenElementThereIsModal) {
    Target("Game", nullptr, {0.5f, 0.5f}, {400, 400});
    Target("High", highObject, {0.5f, 0.5f}, {300, 300});
    // All three centred targets overlap at the middle of the screen. Reference units are halved on
    // the 540 by 960 screen, so Banner reaches 50 pixels from its centre and High 75. A probe 60
    // pixels to the side therefore misses Banner and lands on High.
    Target("Banner", systemObject, {0.5f, 0.5f}, {200, 200});
    Target("Corner", nullptr, {0.1f, 0.1f}, {100, 100});

    EXPECT_EQ(ui.Raycast(centre)->Name(), "Banner") << "over every ordinary canvas";
    EXPECT_EQ(ui.Raycast(centre + glm::vec2(60, 0))->Name(), "High")
        << "beside it the ordinary canvases are hit";

    GameObject& shade = Element("Shade", systemObject, {0.5f, 0.5f}, {0, 0});
    // Stretching makes the shade cover the whole canvas, which is what turns it modal; its size of
    // zero is only a starting value.
    shade.GetComponent<RectTransform>()->Stretch();
    Image& image = shade.AddComponent<Image>();
    image.SetRaycastTarget(false);  // even a shade that takes no events holds the rest back
    EXPECT_EQ(ui.Raycast(centre)->Name(), "Banner");
    // Reference point (108, 192) is the 0.1 anchor of a 1080 by 1920 layout, the middle of Corner,
    // so a null result means the shade held Corner back.
    EXPECT_EQ(ui.Raycast(UiSystem::ReferenceToScreen({108, 192})), nullptr)
        << "nothing below a full-screen element";

    Frame({Down(UiSystem::ReferenceToScreen({108, 192})), Up(UiSystem::ReferenceToScreen({108, 192}))});
    EXPECT_TRUE(log.empty()) << log.front();

    // Corner is hit again once the shade is inactive, which shows that the earlier null came from
    // the shade and not from a misplaced probe.
    shade.SetActive(false);
    EXPECT_EQ(ui.Raycast(UiSystem::ReferenceToScreen({108, 192}))->Name(), "Corner");
}

TEST_F(SystemOverlayTest, TheSystemTierDrawsAfterTheCamerasDrawnAfterTheUi) {
    Camera& preview = engine.CreateGameObject("Preview").AddComponent<Camera>();
    preview.renderAfterUI = true;
    preview.clearFlags = CameraClearFlags::Nothing;
    preview.rect = {0.25f, 0.25f, 0.5f, 0.5f};  // drawn clipped to its viewport, then the clip is reset
    RenderSystem render(engine);
    // A second UI system is needed here because it is the one given the renderer. It is declared
    // after the renderer, so it is destroyed first.
    UiSystem drawn(engine, &render);
    Element("GameLabel", nullptr, {0.5f, 0.5f}, {400, 100}).AddComponent<Text>().SetText("game");
    Element("HighLabel", highObject, {0.5f, 0.5f}, {400, 100}).AddComponent<Text>().SetText("high");
    Element("AdLabel", systemObject, {0.5f, 0.5f}, {400, 100}).AddComponent<Text>().SetText("ad");
    render.BuildFrame();

    const auto& commands = render.GetDrawList().Commands();
    // Gives the index of the first matching command, or the command count when nothing matches.
    auto at = [&](auto pred) {
        return std::find_if(commands.begin(), commands.end(), pred) - commands.begin();
    };
    const auto game = at([](auto& c) { return c.kind == DrawKind::Text && c.text == "game"; });
    const auto high = at([](auto& c) { return c.kind == DrawKind::Text && c.text == "high"; });
    const auto ad = at([](auto& c) { return c.kind == DrawKind::Text && c.text == "ad"; });
    const auto cameraStart = at([](auto& c) { return c.kind == DrawKind::Clip; });
    // Converts a reverse search into a forward index: with 10 commands and the last clip at index
    // 6, the reverse iterator is 7 steps from rend, and 7 - 1 = 6.
    const auto cameraEnd = static_cast<long>(
        commands.rend() -
        std::find_if(commands.rbegin(), commands.rend(), [](auto& c) { return c.kind == DrawKind::Clip; }) -
        1);
    // A missing ad label would get the command count as its index and still pass the last
    // comparison, so its presence is asserted first.
    ASSERT_LT(ad, static_cast<long>(commands.size()));
    EXPECT_LT(game, high);
    EXPECT_LT(high, cameraStart) << "ordinary canvases draw before the late camera";
    EXPECT_GT(ad, cameraEnd) << "the system tier draws after it";
}

}  // namespace
}  // namespace engine::test
