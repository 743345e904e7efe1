// Buttons driven by pointer samples: clicks, the interactable flag and the
// state tints on the target graphic.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        GameObject& object = Element("NextButton", nullptr, {0.5f, 0.25f}, {400, 200});
        image = &object.AddComponent<Image>();
        image->SetColor({0.2f, 0.6f, 1.0f, 1.0f});
        button = &object.AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
        engine.Frame(FRAME);
    }
    void Tap(glm::vec2 p = CENTRE) { Frame({Down(p), Up(p)}); }

    static constexpr glm::vec2 CENTRE{270, 240};
    static constexpr glm::vec2 OUTSIDE{270, 700};
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapClicksOnce) {
    Tap();
    EXPECT_EQ(clicks, 1);
    Tap(OUTSIDE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TapFoundByNameClicks) {
    auto centre = ui.ScreenCenterOf("NextButton");
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, CENTRE);
    Tap(*centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.ScreenCenterOf("NoSuchButton"));
}

TEST_F(ButtonTest, UninteractableButtonIgnoresClicksAndLooksDisabled) {
    button->SetInteractable(false);
    EXPECT_EQ(button->State(), SelectionState::Disabled);
    EXPECT_EQ(image->StateTint(), button->DisabledColor());
    Frame({Down(CENTRE)});
    EXPECT_EQ(button->State(), SelectionState::Disabled);  // no pressed look either
    Frame({Up(CENTRE)});
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    EXPECT_EQ(image->StateTint(), button->NormalColor());
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledComponentOrInactiveObjectDoesNotClick) {
    button->SetEnabled(false);
    Tap();
    button->SetEnabled(true);
    button->GetGameObject().SetActive(false);
    Tap();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, PressedLookIsDarkerWhileDown) {
    Frame({Down(CENTRE)});
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    const glm::vec4 pressed = image->DrawColor();
    EXPECT_LT(pressed.r + pressed.g + pressed.b, 0.2f + 0.6f + 1.0f);
    EXPECT_EQ(pressed.a, 1.0f);
    Frame({Up(CENTRE)});
    EXPECT_EQ(button->State(), SelectionState::Normal);
    EXPECT_EQ(image->DrawColor(), image->Color());
}

TEST_F(ButtonTest, ReleaseDecidesTheClick) {
    // Down on the button, out and back in: the release over it clicks.
    Frame({Down(CENTRE)});
    Frame({Move(OUTSIDE)});
    Frame({Move({260, 230})});
    Frame({Up({260, 230})});
    EXPECT_EQ(clicks, 1);
    // Down on the button, released outside: no click, and the press look ends.
    Frame({Down(CENTRE)});
    Frame({Move(OUTSIDE), Up(OUTSIDE)});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), SelectionState::Normal);
    // Down outside, released over the button: no click.
    Frame({Down(OUTSIDE)});
    Frame({Move(CENTRE), Up(CENTRE)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersAddedBeforeEachTapFollowTheRegistrationRules) {
    // What a result screen does: each Show adds its listener, Hide removes it.
    struct Screen {
        int replays = 0;
        void OnReplay() { ++replays; }
    } screen;
    button->OnClick.AddListener(&screen, &Screen::OnReplay);
    button->OnClick.AddListener(&screen, &Screen::OnReplay);
    Tap();
    EXPECT_EQ(screen.replays, 2);
    button->OnClick.RemoveListener(&screen, &Screen::OnReplay);
    Tap();
    EXPECT_EQ(screen.replays, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TargetGraphicCarriesTheTint) {
    GameObject& label = Element("Label", &button->GetGameObject(), {0.5f, 0.5f}, {300, 100});
    auto& text = label.AddComponent<Text>();
    button->SetTargetGraphic(&text);
    button->SetInteractable(false);
    EXPECT_EQ(text.StateTint(), button->DisabledColor());
    EXPECT_EQ(image->StateTint(), glm::vec4(1.0f));  // the previous target is left untinted
}

}  // namespace
