/*
 * Switches the cleared-level screen, its click listener and the MREC ad together, and forwards
 * button clicks to whatever was appended to OnClickNextBtn.
 */
#include "game/core/ResultClearView.h"

#include "engine/core/GameObject.h"
#include "game/ads/MediationAdManager.h"

namespace zorvell {

void ResultClearView::Show() {
    GetGameObject().SetActive(true);
    if (engine::Button* button = _nextBtn.Get()) {
        button->GetGameObject().SetActive(true);
        button->OnClick.AddListener(this, &ResultClearView::_onClickNext);
    }
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->ShowMRECAds();
}

void ResultClearView::Hide() {
    // Only the screen's object is deactivated; the button's own object is not touched here.
    GetGameObject().SetActive(false);
    if (engine::Button* button = _nextBtn.Get())
        button->OnClick.RemoveListener(this, &ResultClearView::_onClickNext);
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->HideMRECAds();
}

void ResultClearView::_onClickNext() {
    // With no handler appended, a click does nothing.
    if (!OnClickNextBtn.IsEmpty()) OnClickNextBtn();
}

}  // namespace zorvell
