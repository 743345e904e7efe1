// HapticActiveManager: light impacts through the haptics service, the switch,
// and surviving scene loads.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/IHaptics.h"
#include "game/services/HapticActiveManager.h"

namespace zorvell {
namespace {

class CountingHaptics final : public engine::IHaptics {
public:
    // Keeps every strength in call order, so a test can check the number of impacts and their kind
    // in one comparison.
    void Impact(engine::HapticStrength strength) override { Impacts.push_back(strength); }
    std::vector<engine::HapticStrength> Impacts;
};

class HapticActiveManagerTest : public ::testing::Test {
protected:
    HapticActiveManagerTest() {
        // Members are initialised before the constructor body runs, so `_haptics` already points
        // to the fake when it is registered.
        _engine.GetServices().Register<engine::IHaptics>(_haptics);
        // The loader creates nothing and reports success, so a manager found after the load can
        // only be one that was there before.
        _engine.RegisterScene("Next", [](engine::Engine&, engine::Scene&) { return true; });
    }
    engine::Engine _engine;
    std::shared_ptr<CountingHaptics> _haptics = std::make_shared<CountingHaptics>();
};

TEST_F(HapticActiveManagerTest, ImpactsAreLightWhileActivatedAndNoneWhenSwitchedOff) {
    auto& manager = _engine.CreateGameObject("Haptics").AddComponent<HapticActiveManager>();
    EXPECT_TRUE(manager.IsActivated);

    manager.Impact();
    manager.Impact();
    // The third call falls after the switch, so three calls must leave exactly two entries.
    manager.IsActivated = false;
    manager.Impact();

    EXPECT_EQ(_haptics->Impacts, (std::vector<engine::HapticStrength>{engine::HapticStrength::Light,
                                                                      engine::HapticStrength::Light}));
}

TEST_F(HapticActiveManagerTest, SurvivesSceneLoadsAndANewRunStartsSwitchedOn) {
    engine::GameObject& object = _engine.CreateGameObject("Haptics");
    // Switched off before the load because a new manager starts on: finding it still off
    // afterwards shows that the same state was kept, not created again.
    object.AddComponent<HapticActiveManager>().IsActivated = false;
    _engine.Frame(1.0f / 60.0f);

    _engine.LoadScene("Next");
    _engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(HapticActiveManager::Instance(), object.GetComponent<HapticActiveManager>());
    EXPECT_FALSE(HapticActiveManager::Instance()->IsActivated) << "kept for the run";

    // This manager belongs to no object or engine, so the check covers the field's default value
    // alone.
    EXPECT_TRUE(HapticActiveManager().IsActivated) << "every new manager starts on";
}

}  // namespace
}  // namespace zorvell
