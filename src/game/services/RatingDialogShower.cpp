/*
 * Runs the review flow as a coroutine of two waits, one for the request and one for the launch.
 * Show is the way in and is guarded by the stored mark, while Awake keeps a single live instance
 * for callers to reach.
 */
#include "game/services/RatingDialogShower.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/IReview.h"
#include "engine/store/Prefs.h"

namespace zorvell {

// A duplicate returns before the assignment, so Singleton keeps pointing at the first instance.
void RatingDialogShower::Awake() {
    if (RatingDialogShower* live = Singleton.Get(); live && live != this) {
        engine::Engine::Destroy(GetGameObject());
        return;
    }
    Singleton = this;
}

bool RatingDialogShower::IsAlreadyRated() {
    return engine::Prefs::Current().GetInt(ALREADY_RATED_KEY, -1) == 1;
}

void RatingDialogShower::Show() {
    if (IsAlreadyRated()) return;
    (void)StartSequence(ShowReviewCoroutine());
    engine::Prefs::Current().SetInt(ALREADY_RATED_KEY, 1);
}

engine::Sequence RatingDialogShower::ShowReviewCoroutine() {
    engine::Log::Info("ShowReviewCoroutine");
    engine::IReview* review = GetEngine().GetServices().Get<engine::IReview>();
    std::shared_ptr<engine::ReviewOperation> request;
    if (review) {
        request = review->RequestReviewFlow();
    } else {
        // An operation already completed with an error lets the missing service take the same wait
        // and error check as a real failure. That check ends the sequence before LaunchReviewFlow,
        // where review would be null.
        request = std::make_shared<engine::ReviewOperation>();
        request->Complete(engine::ReviewErrorCode::ServiceUnavailable);
    }
    // Named awaiters: GCC 12 mishandles a braced temporary with captures in a co_await.
    engine::Until requested{[request] { return request->IsDone(); }};
    co_await requested;
    if (request->Error() != engine::ReviewErrorCode::NoError) {
        engine::Log::Info("requestFlowOperation.Error ({}) is not ReviewErrorCode.NoError",
                          engine::ReviewErrorCodeName(request->Error()));
        co_return;
    }
    std::shared_ptr<engine::ReviewOperation> launch = review->LaunchReviewFlow(request->Info());
    engine::Until launched{[launch] { return launch->IsDone(); }};
    co_await launched;
    if (launch->Error() != engine::ReviewErrorCode::NoError) {
        engine::Log::Info("launchFlowOperation.Error ({}) is not ReviewErrorCode.NoError",
                          engine::ReviewErrorCodeName(launch->Error()));
        co_return;
    }
    engine::Log::Info("ShowReviewCoroutine End");
}

}  // namespace zorvell
