// A result screen authored as JSON: every UI component reads its fields, an
// authored click call reaches its target, and bad sprites fail the load.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/LogCapture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Loads UI screens from inline JSON through the same template reader and component registry that
// assets use. The first test instantiates the screen, runs a frame, compares component fields with
// the authored values, then clicks the button so that its authored call arrives at this component
// by method name. The second feeds a sprite name that cannot be resolved and reads the collected
// load errors. Types have to be registered before any template is read, which the fixture's
// constructor does.
class ConsentScreen : public Component, public UiMethodTarget {
    ENGINE_COMPONENT(ConsentScreen)
public:
    int accepted = 0;
    // Answers only to the exact authored name and returns false for anything else, so the counter
    // rises only when the JSON method string arrives unchanged.
    bool InvokeUiMethod(const std::string& method) override {
        if (method != "OKOnClick") return false;
        ++accepted;
        return true;
    }
};

// The button's call names its target by object and component. That object is the root of this same
// template, so the reference has to resolve inside the instantiated copy.
constexpr const char* SCREEN = R"({
  "name": "ConsentCanvas",
  "components": [
    { "type": "Canvas", "fields": { "sortOrder": 3, "matchWidthOrHeight": 0 } },
    { "type": "ConsentScreen" }
  ],
  "children": [
    { "name": "OkButton",
      "components": [
        { "type": "RectTransform", "fields": {
            "anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2], "sizeDelta": [600, 170] } },
        { "type": "Image", "fields": { "sprite": "ui/rounded", "color": "#FF8800" } },
        { "type": "Outline", "fields": { "effectColor": [1, 1, 1, 1], "effectDistance": [6, 6] } },
        { "type": "Button", "fields": {
            "pressedColor": [0.5, 0.5, 0.5, 1],
            "onClick": { "calls": [ { "target": { "ref": "ConsentCanvas", "component": "ConsentScreen" },
                                      "method": "OKOnClick" } ] } } }
      ],
      "children": [
        { "name": "Label",
          "components": [
            { "type": "Text", "fields": { "text": "OK", "fontSize": 72, "alignment": 4 } } ] } ] },
    { "name": "Loading",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0.1, 0.5], "anchorMax": [0.9, 0.5],
                                               "sizeDelta": [0, 60] } },
        { "type": "ProgressBar", "fields": { "fillAmount": 0.25, "backgroundColor": [0, 0, 0, 0.5] } },
        { "type": "PointerPlane", "fields": { "point": [0, 0, -1] } } ] }
  ]
})";

class UiAssetsTest : public UiFixture {
protected:
    UiAssetsTest() {
        // The registry is global while the fixture is built anew for each test, so these
        // registrations are repeated when both tests run in one process.
        RegisterUiComponents(ComponentRegistry::Global());
        ComponentRegistry::Global().Register<ConsentScreen>();
    }
};

TEST_F(UiAssetsTest, AuthoredScreenLoadsAndClicks) {
    LoadErrors errors("test");
    auto screen = Assets::ReadTemplateText(SCREEN, errors);
    // On failure the first collected error is printed; the empty check keeps front() off an empty
    // list when no error was recorded.
    ASSERT_TRUE(screen) << (errors.Lines().empty() ? "" : errors.Lines().front());
    GameObject& copy = engine.Instantiate(*screen);
    // One frame runs before the elements are looked up and their screen positions are used.
    engine.Frame(FRAME);

    EXPECT_EQ(copy.GetComponent<Canvas>()->SortOrder(), 3);
    GameObject* ok = ui.FindElement("OkButton");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetComponent<Image>()->GetSprite().Path(), "ui/rounded");
    // The hex colour has no alpha digits and reads as opaque. Its green byte 0x88 is 136, and 136
    // / 255 is about 0.533.
    EXPECT_EQ(ok->GetComponent<Image>()->Color(), glm::vec4(1, 0x88 / 255.0f, 0, 1));
    EXPECT_EQ(ok->GetComponent<Outline>()->EffectDistance(), glm::vec2(6, 6));
    EXPECT_EQ(ok->GetComponent<Button>()->PressedColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(ui.FindElement("Label")->GetComponent<Text>()->GetText(), "OK");
    EXPECT_EQ(ui.FindElement("Loading")->GetComponent<ProgressBar>()->FillAmount(), 0.25f);
    EXPECT_EQ(ui.FindElement("Loading")->GetComponent<PointerPlane>()->Point(), glm::vec3(0, 0, -1));

    const glm::vec2 centre = *ui.ScreenCenterOf("OkButton");
    // The anchor (0.5, 0.2) on a 540 by 960 screen gives 0.5 * 540 = 270 and 0.2 * 960 = 192.
    EXPECT_EQ(centre, glm::vec2(270, 192));
    Frame({Down(centre), Up(centre)});
    // The counter is read on the instantiated copy, so this also proves that the authored
    // reference leads to the copy's own component.
    EXPECT_EQ(copy.GetComponent<ConsentScreen>()->accepted, 1);
}

TEST_F(UiAssetsTest, UnknownSpriteFailsTheLoadNamingTheField) {
    LoadErrors errors("templates/Broken.json");
    auto screen = Assets::ReadTemplateText(R"({ "name": "Broken", "components": [
        { "type": "Image", "fields": { "sprite": "ui/sparkle" } } ] })",
                                           errors);
    EXPECT_FALSE(screen);
    ASSERT_FALSE(errors.Lines().empty());
    // The message must name both the field and the rejected value, so that an author can find the
    // mistake in the template.
    EXPECT_NE(errors.Lines().front().find("sprite"), std::string::npos) << errors.Lines().front();
    EXPECT_NE(errors.Lines().front().find("ui/sparkle"), std::string::npos) << errors.Lines().front();
}

}  // namespace
