// The consent screen: the hold on a fresh install (taken before any held
// object's first frame, even with the screen created last), OK and restarts,
// `debug`, and links that open in the browser without touching the hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/IBrowser.h"
#include "game/services/GDPRManager.h"
#include "game/services/ServicesFixture.h"

namespace zorvell {
namespace {

// Stands in for the stage manager: counts its first frames.
class StartProbe final : public engine::Component {
    ENGINE_COMPONENT(StartProbe)
public:
    int Starts = 0;

protected:
    void Start() override { ++Starts; }
};

class RecordingBrowser final : public engine::IBrowser {
public:
    void OpenURL(const std::string& url) override { Opened.push_back(url); }
    std::vector<std::string> Opened;
};

// A game scene in miniature: a held object and a held component, the screen created last.
struct ConsentScene {
    explicit ConsentScene(engine::Engine& engine, bool debug = false) {
        held = &engine.CreateGameObject("StageManager").AddComponent<StartProbe>();
        component = &engine.CreateGameObject("Sender").AddComponent<StartProbe>();
        // Fields first, creation calls after, as a scene load does.
        engine::GameObject& object = engine.CreateGameObject("ConsentScreen");
        // The object is inactive while the fields below are filled, so code that runs when the
        // screen becomes active already finds `debug` and both stop lists set. Activating it
        // earlier would let that code see empty lists.
        object.SetActive(false);
        screen = &object.AddComponent<GDPRManager>();
        screen->debug = debug;
        // Each stop list carries a null entry after the real one, so taking the hold and releasing
        // it must both step over empty slots.
        screen->StopObjects = {&held->GetGameObject(), nullptr};
        screen->StopComponent = {component, nullptr};
        screen->PrivacyPolicyURL = "https://scene.example/privacy";
        object.SetActive(true);
    }
    // Holding and Released each demand three conditions and are not opposites. If the object is
    // stopped but the component still runs, both return false, which is why the tests check them
    // separately.
    bool Holding() const {
        return !held->GetGameObject().ActiveSelf() && !component->Enabled() &&
               screen->GetGameObject().ActiveSelf();
    }
    bool Released() const {
        return held->GetGameObject().ActiveSelf() && component->Enabled() &&
               !screen->GetGameObject().ActiveSelf();
    }
    // Plain pointers to components created through the engine. They are usable only while that
    // engine lives, so a scene built before ServicesFixture::Restart must not be touched after it.
    StartProbe* held;
    StartProbe* component;
    GDPRManager* screen;
};

TEST(GDPRManager, FirstStartHoldsTheGameBeforeItsFirstFrameUntilOk) {
    test::ServicesFixture fixture;
    ConsentScene scene(*fixture.engine);
    fixture.Frames(3);
    EXPECT_TRUE(scene.Holding());
    EXPECT_EQ(scene.held->Starts, 0) << "the held object never reached its first frame";
    EXPECT_EQ(fixture.events->Count(engine::RunEvents::CONSENT_SHOWN), 1u);
    EXPECT_FALSE(GDPRManager::IsAccepted());

    scene.screen->OKOnClick();
    // The release itself needs no frame, but the held object's Start does, so one frame is run
    // before Starts is expected to be 1.
    fixture.Frames(1);
    EXPECT_TRUE(scene.Released());
    EXPECT_EQ(scene.held->Starts, 1);
    // Acceptance is stored as 0, not 1. The default of -1 is what tells a stored 0 from a missing
    // key.
    EXPECT_EQ(fixture.prefs->GetInt(GDPRManager::GDPR_OK_KEY, -1), 0);
    EXPECT_EQ(fixture.events->Count(engine::RunEvents::CONSENT_ACCEPTED), 1u);
}

struct StartCase {
    const char* name;
    bool acceptedBefore;
    bool debug;
    bool holds;
};

class GDPRManagerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GDPRManagerStart, HoldsOrReleasesAtTheFirstFrame) {
    const StartCase& c = GetParam();
    test::ServicesFixture fixture;
    // An earlier run is played up to OK, then the engine is rebuilt over the same prefs. Restart
    // also makes a new RunEvents, so the counts below cover the second run alone:
    // DebugAfterAcceptance expects one CONSENT_SHOWN although the screen was shown in both runs.
    if (c.acceptedBefore) {
        ConsentScene first(*fixture.engine);
        fixture.Frames(1);
        first.screen->OKOnClick();
        fixture.Restart();
    }
    ConsentScene scene(*fixture.engine, c.debug);
    fixture.Frames(2);
    EXPECT_EQ(scene.Holding(), c.holds);
    EXPECT_EQ(scene.Released(), !c.holds);
    // Two frames have run, yet a released object counts one start and not two, because Start comes
    // once per component.
    EXPECT_EQ(scene.held->Starts, c.holds ? 0 : 1);
    EXPECT_EQ(fixture.events->Count(engine::RunEvents::CONSENT_SHOWN), c.holds ? 1u : 0u);
    // No frame is run between OK and the check, so the release has to happen inside OKOnClick.
    if (c.holds) {
        scene.screen->OKOnClick();
        EXPECT_TRUE(scene.Released());
    }
}

// The last argument names each case after its `name` field, so a failure reads FreshInstall
// instead of an index. GoogleTest needs these names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GDPRManagerStart,
                         ::testing::Values(StartCase{"FreshInstall", false, false, true},
                                           StartCase{"AcceptedRestart", true, false, false},
                                           StartCase{"DebugAfterAcceptance", true, true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GDPRManager, AcceptanceStoredBeforeTheFirstFrameReleasesTheHold) {
    test::ServicesFixture fixture;
    ConsentScene scene(*fixture.engine);
    // The scene is already active here, so the mark comes too late for anything done at
    // activation. The release has to come from a look at the stored mark during the frames that
    // follow.
    GDPRManager::StoreAccepted();  // between the scene's load and its first frame
    fixture.Frames(2);
    EXPECT_TRUE(scene.Released());
    EXPECT_EQ(scene.held->Starts, 1);
}

TEST(GDPRManager, LinksOpenTheSettingsOrSceneAddressesAndLeaveTheHold) {
    // The settings carry the terms address alone and the scene sets the privacy address alone, so
    // the two clicks cover both sources.
    test::ServicesFixture fixture(
        nlohmann::json{{"consent", {{"termsOfUseUrl", "https://settings.example/terms"}}}});
    auto browser = std::make_shared<RecordingBrowser>();
    fixture.engine->GetServices().Register<engine::IBrowser>(browser);
    ConsentScene scene(*fixture.engine);
    fixture.Frames(1);

    scene.screen->TermsOfUseOnClick();
    scene.screen->PrivacyPolicyOnClick();
    // A frame follows the clicks so that a release delayed until the next frame would also show up
    // in the checks below.
    fixture.Frames(1);
    EXPECT_EQ(browser->Opened,
              (std::vector<std::string>{"https://settings.example/terms", "https://scene.example/privacy"}));
    EXPECT_TRUE(scene.Holding());
    EXPECT_FALSE(GDPRManager::IsAccepted());
}

}  // namespace
}  // namespace zorvell
