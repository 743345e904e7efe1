// The rating prompt: the stage manager's check by level, the mark stored at
// once, and a failed request logged once and never retried.

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/LogCapture.h"
#include "engine/services/IReview.h"
#include "game/core/StageManager.h"
#include "game/services/RatingDialogShower.h"
#include "game/services/ServicesFixture.h"

namespace zorvell {
namespace {

// Requests end with `RequestError`; launches stay open until the test ends them.
class FakeReview final : public engine::IReview {
public:
    std::shared_ptr<engine::ReviewOperation> RequestReviewFlow() override {
        ++Requests;
        auto operation = std::make_shared<engine::ReviewOperation>();
        // The operation is complete before it is returned, so the caller never has to wait for a
        // request. The info carries the request's number, 1 for the first.
        operation->Complete(RequestError, engine::ReviewInfo{Requests});
        return operation;
    }
    std::shared_ptr<engine::ReviewOperation> LaunchReviewFlow(const engine::ReviewInfo&) override {
        // Each launch replaces the stored operation, so a test can complete only the latest one,
        // and only after a launch has happened.
        Launch = std::make_shared<engine::ReviewOperation>();
        ++Launches;
        return Launch;
    }
    // Read at each request, not at registration, so a test can still set it after the rig is
    // built.
    engine::ReviewErrorCode RequestError = engine::ReviewErrorCode::NoError;
    int Requests = 0;
    int Launches = 0;
    std::shared_ptr<engine::ReviewOperation> Launch;
};

struct RatingRig {
    RatingRig() {
        fixture.engine->GetServices().Register<engine::IReview>(review);
        fixture.engine->CreateGameObject("RatingDialogShower").AddComponent<RatingDialogShower>();
        manager = &fixture.engine->CreateGameObject("StageManager").AddComponent<StageManager>();
        manager->GetGameObject().SetActive(false);  // only its rating check is used here
        fixture.Frames(1);
    }
    // One cleared level: the check, then two frames, which are enough for the flow to get through
    // the request and reach the launch.
    void Clear(int level) {
        manager->ShowRatingDialogIfNeed(level);
        fixture.Frames(2);
    }
    test::ServicesFixture fixture;
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    StageManager* manager;
};

TEST(RatingDialogShower, LevelsOneToThreeAskNothingFourStartsTheFlowOnceAndStoresTheMarkAtOnce) {
    RatingRig rig;
    for (int level = 1; level <= 3; ++level) rig.Clear(level);
    EXPECT_EQ(rig.review->Requests, 0);
    // Checks that the key is missing, not just zero, so the early levels must write nothing at
    // all.
    EXPECT_FALSE(rig.fixture.prefs->HasKey(RatingDialogShower::ALREADY_RATED_KEY));

    // Calls the check directly instead of Clear, because Clear runs frames and would hide whether
    // the mark was stored before the flow or after it.
    rig.manager->ShowRatingDialogIfNeed(4);
    EXPECT_EQ(rig.fixture.prefs->GetInt(RatingDialogShower::ALREADY_RATED_KEY), 1)
        << "stored before the flow ran";
    rig.fixture.Frames(2);
    EXPECT_EQ(rig.review->Launches, 1);

    rig.Clear(5);  // the first dialog is still up: nothing new, whatever its outcome
    rig.review->Launch->Complete(engine::ReviewErrorCode::NoError);
    // The dialog has ended by now, so what keeps level six quiet is the stored mark and no longer
    // an open flow.
    rig.Clear(6);
    EXPECT_EQ(rig.review->Requests, 1);
    EXPECT_EQ(rig.review->Launches, 1);
}

TEST(RatingDialogShower, AnInstallWithNineClearedAsksAtLevelTen) {
    RatingRig rig;
    // No lower level was checked before, so the rule has to be "four or higher". A test for
    // exactly four would ask nothing here.
    rig.Clear(10);
    EXPECT_EQ(rig.review->Launches, 1);
}

TEST(RatingDialogShower, AFailedRequestIsLoggedOnceWithoutLaunchAndNeverRetried) {
    RatingRig rig;
    rig.review->RequestError = engine::ReviewErrorCode::ServiceUnavailable;
    engine::LogCapture log;
    rig.Clear(4);
    rig.Clear(5);
    // A later level with the service still failing: the mark was stored at level four, before the
    // request failed, so neither of the later clears may send another.
    rig.Clear(12);
    EXPECT_EQ(rig.review->Requests, 1);
    EXPECT_EQ(rig.review->Launches, 0);
    std::size_t errors = 0;
    // The failure is written at Info level, so that is where the search looks. The count covers
    // all three clears and must stay at one.
    for (const std::string& text : log.Texts(engine::LogLevel::Info))
        if (text.find("is not ReviewErrorCode.NoError") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1u);
    // The closing line belongs to a flow that ran through, so its absence shows that the failed
    // one stopped early.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ShowReviewCoroutine End"), 0u);
}

TEST(RatingDialogShower, ASecondShowerDestroysItsOwnObject) {
    RatingRig rig;
    engine::GameObject& second = rig.fixture.engine->CreateGameObject("Second");
    second.AddComponent<RatingDialogShower>();
    // The rig has already made the first shower. The second one's object must be gone as soon as
    // AddComponent returns, as no frame is run in between.
    EXPECT_FALSE(second.IsAlive());
    EXPECT_NE(RatingDialogShower::Singleton.Get(), nullptr);
}

}  // namespace
}  // namespace zorvell
