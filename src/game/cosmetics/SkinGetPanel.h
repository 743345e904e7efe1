#pragma once
// SkinGetPanel: the skin award panel, opened over the clear screen when a
// gift level is cleared and some skin is still locked. It shows the next skin
// to be awarded as a live model that grows from nothing to full size in one
// second and walks on the spot, a get button that plays a rewarded ad and on
// its reward unlocks and selects that skin, and a no-thanks button.
//
// The panel's object is authored hidden. Each time it is shown it rebuilds
// the preview from the then-current NextSkin (the previous model is
// destroyed first), hides the MREC and the no-thanks button, and, only with
// SkinProgressABPattern 1, shows the no-thanks button 3 seconds later. The
// preview has no rigid body, no Player and no colliders, so nothing of it
// touches the world; it sits on the preview layer under an anchor that only
// the preview camera `_skinCamera` sees (a camera drawn after the UI and
// under the system overlay tier, so an ad covers it). Hiding the panel hides
// the camera; the model stays until the next opening.
//
// With no next skin (stale saved states), the panel logs an error and hides.
//
//   panel->GetGameObject().SetActive(true);   // the stage manager's award check
//
// Run events: "award-panel" when it opens, "skin-unlocked" (kind: the skin's
// id) when the reward unlocks a skin.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"

namespace zorvell {

class SkinGetPanel final : public engine::Component {
    ENGINE_COMPONENT(SkinGetPanel)
public:
    /// Seconds the preview takes to grow from scale 0 to 1 (game time).
    static constexpr float SCALING_DURATION = 1.0f;
    /// Seconds after an opening at which the no-thanks button appears (pattern 1 only).
    static constexpr float NO_THANKS_DELAY = 3.0f;
    /// SkinProgressABPattern value that offers the no-thanks button.
    static constexpr int PATTERN_WITH_NO_THANKS = 1;
    /// Name of the delayed call that shows the no-thanks button.
    static constexpr const char* SHOW_NO_TNX = "ShowNoTnx";
    /// Layer of the preview model; the preview camera draws only this layer.
    static constexpr int PREVIEW_LAYER = 5;

    SkinGetPanel() = default;

    /// The current preview model; null before the first opening.
    engine::GameObject* Instance() const { return _instance.Get(); }
    engine::Transform* TargetPositionTr() const { return _targetPositionTr.Get(); }
    engine::Button* GetBtn() const { return _getBtn.Get(); }
    engine::Button* NoTnxBtn() const { return _noTnxBtn.Get(); }
    /// True while the panel's object is shown.
    bool IsOpen() const { return GetGameObject().ActiveInHierarchy(); }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_getBtn", _getBtn);
        v.Field("_noTnxBtn", _noTnxBtn);
        v.Field("_skinCamera", _skinCamera);
        v.Field("_targetPositionTr", _targetPositionTr);
        v.Field("_previewFrame", _previewFrame);
    }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// Builds the preview of `NextSkin` under the anchor; false when there is none.
    bool BuildPreview();
    void ShowNoTnx();
    engine::Sequence Scaling(float duration);
    void OnClickGet();
    /// The rewarded ad's reward: unlock and select the next skin, then close.
    void OnReceivedReward();
    void Close();

    engine::Ref<engine::Button> _getBtn;
    engine::Ref<engine::Button> _noTnxBtn;
    engine::Ref<engine::GameObject> _skinCamera;
    engine::Ref<engine::Transform> _targetPositionTr;
    engine::Ref<engine::GameObject> _previewFrame;
    engine::Ref<engine::GameObject> _instance;
};

}  // namespace zorvell
