// The clear and failure screens: what Show and Hide switch, and how often one click calls the handler.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/ResultClearView.h"
#include "game/core/ResultFailureView.h"

using namespace zorvell;
using engine::Button;
using engine::GameObject;

namespace {

/// A result screen (root object with the view) and its button below it, both inactive as authored.
template <class View>
struct Screen {
    GameObject* root = nullptr;
    GameObject* buttonObject = nullptr;
    View* view = nullptr;
    Button* button = nullptr;
    // Raised by the handler that SetUp appends, so it counts handler calls, not button clicks; one
    // click may add 0, 1 or 2.
    int clicks = 0;
};

template <class View>
Screen<View> MakeScreen(engine::Engine& engine, const char* buttonField) {
    Screen<View> screen;
    screen.root = &engine.CreateGameObject("Result");
    screen.buttonObject = &engine.CreateGameObject("Button", &screen.root->GetTransform());
    screen.button = &screen.buttonObject->template AddComponent<Button>();
    screen.view = &screen.root->template AddComponent<View>();
    EXPECT_TRUE(test::SetRef(*screen.view, buttonField, screen.button));
    // The button's own flag goes off as well as the root's, so a Show that switched on only the
    // root would fail the ActiveInHierarchy check.
    screen.buttonObject->SetActive(false);
    screen.root->SetActive(false);
    return screen;
}

template <class View>
class ResultViewTest : public test::GameFixture {
protected:
    static constexpr bool IS_CLEAR = std::is_same_v<View, ResultClearView>;

    void SetUp() override {
        screen = MakeScreen<View>(Engine(), IS_CLEAR ? "_nextBtn" : "_retryBtn");
        Handler() += [this] { ++screen.clicks; };
    }
    Action& Handler() {
        // The branch not taken is discarded for each view type, so the member it names need not
        // exist in the other view.
        if constexpr (IS_CLEAR)
            return screen.view->OnClickNextBtn;
        else
            return screen.view->OnClickReplayBtn;
    }

    Screen<View> screen;
};

using Views = ::testing::Types<ResultClearView, ResultFailureView>;
TYPED_TEST_SUITE(ResultViewTest, Views);

TYPED_TEST(ResultViewTest, ShowActivatesScreenAndButtonAndAClickCallsTheHandlerOnce) {
    // The fixture is a dependent base class here, so its members are reachable only through
    // this->.
    auto& s = this->screen;
    s.view->Show();
    EXPECT_TRUE(s.root->ActiveSelf());
    EXPECT_TRUE(s.buttonObject->ActiveInHierarchy());

    s.button->OnClick.Invoke();
    EXPECT_EQ(s.clicks, 1);
}

TYPED_TEST(ResultViewTest, AfterShowThenHideAClickCallsNothing) {
    auto& s = this->screen;
    s.view->Show();
    s.view->Hide();
    EXPECT_FALSE(s.root->ActiveSelf());

    // Invoke is called directly on the hidden button, so a count of 0 means that Hide removed the
    // listener, not merely that the button could not be clicked.
    s.button->OnClick.Invoke();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.button->OnClick.ListenerCount(), 0u);
}

TYPED_TEST(ResultViewTest, ShowTwiceWithoutHideCallsTheHandlerTwicePerClickAndOneHideRemovesBoth) {
    auto& s = this->screen;
    s.view->Show();
    // Show appends its listener without looking for an earlier one, so a single Invoke takes
    // clicks from 0 to 2.
    s.view->Show();
    s.button->OnClick.Invoke();
    EXPECT_EQ(s.clicks, 2);

    s.view->Hide();
    s.button->OnClick.Invoke();
    // Still 2: one listener left behind by Hide would have made it 3.
    EXPECT_EQ(s.clicks, 2);
}

TYPED_TEST(ResultViewTest, AClickWithNoHandlerAppendedDoesNothing) {
    auto& s = this->screen;
    // Takes out the counting handler from SetUp, so the button's listener calls an empty action.
    this->Handler().Clear();
    s.view->Show();
    s.button->OnClick.Invoke();  // must not throw or crash
    EXPECT_EQ(s.clicks, 0);
}

TYPED_TEST(ResultViewTest, WithoutAButtonShowAndHideStillSwitchTheScreen) {
    auto& s = this->screen;
    // From here on s.button and s.buttonObject must not be used, because the objects behind these
    // raw pointers are destroyed.
    engine::Engine::Destroy(*s.buttonObject);
    s.view->Show();
    EXPECT_TRUE(s.root->ActiveSelf());
    s.view->Hide();
    EXPECT_FALSE(s.root->ActiveSelf());
}

}  // namespace
