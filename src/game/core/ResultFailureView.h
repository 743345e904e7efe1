#pragma once
// ResultFailureView: the screen shown over a failed level, with a replay button.
// It decides nothing: the stage manager shows and hides it and appends its
// own handler to OnClickReplayBtn.
//
//   failure.OnClickReplayBtn += [this] { ++_stageFaillureCount; ShowInterstitialIfNeed(); };
//   failure.Show();   // screen and button active, click listener registered
//   failure.Hide();   // screen inactive, every registration of the listener removed
//
// Each Show() adds one registration of the click listener (two Show() calls
// without a Hide() make one click call OnClickReplayBtn twice); one Hide()
// removes them all. Show and Hide work on an inactive screen too. Show asks
// the ad manager to show the MREC ad, Hide to hide it (skipped without an ad
// manager); the MREC box sits between the panel and the button, never over it.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/core/Action.h"

namespace zorvell {

class ResultFailureView final : public engine::Component {
    ENGINE_COMPONENT(ResultFailureView)
public:
    ResultFailureView() = default;

    /// Called on a click of the replay button while the screen is shown; may be empty.
    Action OnClickReplayBtn;

    /// Activates the screen and its replay button and registers the click listener.
    void Show();
    /// Deactivates the screen and removes every registration of the click listener.
    void Hide();

    /// The replay button (absent when the scene sets none).
    engine::Button* RetryButton() const { return _retryBtn.Get(); }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_retryBtn", _retryBtn); }

private:
    void _onClickReplay();

    engine::Ref<engine::Button> _retryBtn;
};

}  // namespace zorvell
