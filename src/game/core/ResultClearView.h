#pragma once
// ResultClearView: the screen shown over a cleared level, with a next button.
// It decides nothing: the stage manager shows and hides it and appends its
// own handler to OnClickNextBtn.
//
//   clear.OnClickNextBtn += [this] { ShowInterstitialIfNeed(); };
//   clear.Show();   // screen and button active, click listener registered
//   clear.Hide();   // screen inactive, every registration of the listener removed
//
// Each Show() adds one registration of the click listener (two Show() calls
// without a Hide() make one click call OnClickNextBtn twice); one Hide()
// removes them all. Show and Hide work on an inactive screen too. Show asks
// the ad manager to show the MREC ad, Hide to hide it (skipped without an ad
// manager); the MREC box sits between the panel and the button, never over it.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/core/Action.h"

namespace zorvell {

class ResultClearView final : public engine::Component {
    ENGINE_COMPONENT(ResultClearView)
public:
    ResultClearView() = default;

    /// Called on a click of the next button while the screen is shown; may be empty.
    Action OnClickNextBtn;

    /// Activates the screen and its next button and registers the click listener.
    void Show();
    /// Deactivates the screen and removes every registration of the click listener.
    void Hide();

    /// The next button (absent when the scene sets none).
    engine::Button* NextButton() const { return _nextBtn.Get(); }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_nextBtn", _nextBtn); }

private:
    void _onClickNext();

    engine::Ref<engine::Button> _nextBtn;
};

}  // namespace zorvell
