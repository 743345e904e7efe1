#pragma once
// The in-app review service on the desktop: an in-game rating dialog.
//
// RequestReviewFlow completes at once (the caller sees it done at its next
// check) with the error of the setting review.requestError (a ReviewErrorCode
// name, default "NoError"). LaunchReviewFlow shows the dialog, a modal root
// canvas of the UI's system tier above the ads and the game's own panels
// ("RatingDialog" with RateButton and NotNowButton), posts the run event
// "rating-dialog" and completes with NoError when the player taps either
// button; the choice is written to events.jsonl (service "review", event
// "rated" or "notNow"). A second launch while the dialog is up completes at
// once with ErrorLaunchingFlow.

#include <memory>

#include "engine/core/Object.h"
#include "engine/services/IReview.h"
#include "platform/services/EventsFile.h"
#include "platform/services/StandIns.h"

namespace engine {
class GameObject;
}

namespace platform {

class ReviewStandIn final : public engine::IReview, public std::enable_shared_from_this<ReviewStandIn> {
public:
    /// Sort order of the dialog's canvas: above the full-screen ads and the game's system-tier panels.
    static constexpr int SORT_ORDER = 30500;
    /// Object names (scripts tap them by name).
    static constexpr const char* ROOT = "RatingDialog";
    static constexpr const char* RATE_BUTTON = "RateButton";
    static constexpr const char* NOT_NOW_BUTTON = "NotNowButton";

    ReviewStandIn(std::shared_ptr<EventsFile> events, engine::ReviewErrorCode requestError);

    std::shared_ptr<engine::ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<engine::ReviewOperation> LaunchReviewFlow(const engine::ReviewInfo& info) override;

    /// True while the dialog is on screen.
    bool IsShowing() const;

private:
    void Close(const char* choice);
    bool EnsureDialog();

    std::shared_ptr<EventsFile> _events;
    engine::ReviewErrorCode _requestError;
    int _requests = 0;
    engine::Ref<engine::GameObject> _root;
    std::shared_ptr<engine::ReviewOperation> _launch;
};

void RegisterReviewStandIn(engine::Services& services, const StandInContext& context);

}  // namespace platform
