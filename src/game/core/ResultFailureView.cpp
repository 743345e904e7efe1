/*
 * Switches the failed-level screen, its click listener and the MREC ad together, and forwards
 * button clicks to whatever was appended to OnClickReplayBtn.
 */
#include "game/core/ResultFailureView.h"

#include "engine/core/GameObject.h"
#include "game/ads/MediationAdManager.h"

namespace zorvell {

void ResultFailureView::Show() {
    GetGameObject().SetActive(true);
    if (engine::Button* button = _retryBtn.Get()) {
        button->GetGameObject().SetActive(true);
        button->OnClick.AddListener(this, &ResultFailureView::_onClickReplay);
    }
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->ShowMRECAds();
}

void ResultFailureView::Hide() {
    // Only the screen's object is deactivated; the button's own object is not touched here.
    GetGameObject().SetActive(false);
    if (engine::Button* button = _retryBtn.Get())
        button->OnClick.RemoveListener(this, &ResultFailureView::_onClickReplay);
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->HideMRECAds();
}

void ResultFailureView::_onClickReplay() {
    // With no handler appended, a click does nothing.
    if (!OnClickReplayBtn.IsEmpty()) OnClickReplayBtn();
}

}  // namespace zorvell
