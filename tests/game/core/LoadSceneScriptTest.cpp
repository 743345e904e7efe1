// The loading bar: three speed bands, never more than full, and the game scene requested after ~3.07 s.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/ProgressBar.h"
#include "game/core/LoadSceneScript.h"

using namespace zorvell;

namespace {

// Runs a scene that holds just a progress bar and the loading script, frame by frame at 30 and 60
// frames per second, until the script opens the game scene. A small builder registered under the
// game scene's name records the time, the bar's fill and the script's amount at the switch. The
// test follows the fill during the run and checks the recorded values afterwards.
class LoadSceneScriptTest : public test::GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Engine().RegisterScene("LoadingScene", [this](engine::Engine& e, engine::Scene&) {
            engine::GameObject& object = e.CreateGameObject("Loading");
            bar = &object.AddComponent<engine::ProgressBar>();
            script = &object.AddComponent<LoadSceneScript>();
            return test::SetRef(*script, "_progressBar", bar);
        });
        Engine().RegisterScene("GameScene", [this](engine::Engine& e, engine::Scene&) {
            gameSceneBuiltAt = e.Time().time;
            // The loading scene's objects are destroyed but not yet freed here.
            fillAtSwitch = bar->FillAmount();
            amountAtSwitch = script->Amount();
            return true;
        });
        ASSERT_TRUE(Engine().LoadSceneNow("LoadingScene"));
    }

    engine::ProgressBar* bar = nullptr;
    LoadSceneScript* script = nullptr;
    // Stays at -1 if the builder never ran, which fails the lower bound in the test.
    float gameSceneBuiltAt = -1.0f;
    float fillAtSwitch = -1.0f;
    float amountAtSwitch = -1.0f;
};

TEST_P(LoadSceneScriptTest, FillsInThreeBandsAndOpensTheGameSceneBetween307And32Seconds) {
    const float dt = 1.0f / static_cast<float>(GetParam());
    float previousFill = 0.0f;
    bool reachedFirstBand = false, reachedSecondBand = false;
    // Ten seconds of frames, 300 or 600, end the loop if the switch never comes.
    for (int frame = 0; frame < 10 * GetParam() && Engine().ActiveScene().Name() == "LoadingScene"; ++frame) {
        Engine().Frame(dt);
        // After the switch the bar went away with its scene, so it must not be read again.
        if (Engine().ActiveScene().Name() != "LoadingScene") break;
        const float fill = bar->FillAmount();
        EXPECT_GE(fill, previousFill) << "the bar only fills";
        // The bar shows the fill of the frame before (set before it grows).
        const float t = Engine().Time().time - dt;
        // At t = 0.5 the bar should show 0.05; the frame that reaches one second is left out, as
        // the next band begins there.
        if (t <= 1.0f - dt) {
            EXPECT_NEAR(fill, 0.1f * t, 1e-4f) << "first band at t=" << t;
        }
        if (fill >= 0.1f) reachedFirstBand = true;
        if (fill >= 0.3f) reachedSecondBand = true;
        previousFill = fill;
    }
    EXPECT_TRUE(reachedFirstBand && reachedSecondBand);
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
    EXPECT_GE(gameSceneBuiltAt, 3.07f);
    EXPECT_LE(gameSceneBuiltAt, 3.2f);
    // The amount may run past 1 on its last step, while the bar must show exactly 1.
    EXPECT_GE(amountAtSwitch, 1.0f);
    EXPECT_EQ(fillAtSwitch, 1.0f) << "the last frame shows the bar exactly full";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LoadSceneScriptTest, ::testing::Values(30, 60),
                         [](const auto& testCase) { return std::to_string(testCase.param) + "fps"; });

}  // namespace
