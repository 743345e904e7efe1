/*
 * Previews the next locked skin as a live model and turns a rewarded ad into its unlock. Enabling
 * the object builds the model, grows it and may schedule the no-thanks button; the get button
 * leads through the ad to the reward callback, which unlocks, selects and closes. NextSkin is
 * asked once for the preview and again at the reward, so the award follows the unlock states of
 * that later moment. Closing only deactivates the object, and OnDisable then does the cleanup.
 */
#include "game/cosmetics/SkinGetPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/RewardIntegrator.h"
#include "game/characters/Player.h"
#include "game/characters/Walker.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/cosmetics/SkinCollection.h"

namespace zorvell {

namespace {

// Without a data store the compiled-in default pattern applies.
int SkinProgressABPattern() {
    const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance();
    return store ? store->SkinProgressABPattern.Value()
                 : RemoteConfigDataStore::DEFAULT_SKIN_PROGRESS_AB_PATTERN;
}

// The preview camera draws a single layer, so every descendant has to move along with the root.
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace

void SkinGetPanel::OnEnable() {
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->HideMRECAds();
    if (engine::Button* noTnx = _noTnxBtn.Get()) noTnx->GetGameObject().SetActive(false);
    // Dropped before the build can fail, so no earlier delayed call outlives this opening.
    CancelInvoke(SHOW_NO_TNX);
    if (!BuildPreview()) {
        engine::Log::Error("SkinGetPanel on {}: there is no locked skin to award; the panel is closed",
                           GetGameObject().Name());
        Close();
        return;
    }
    if (engine::GameObject* camera = _skinCamera.Get()) camera->SetActive(true);
    // Identity rotation (glm takes w first), replacing whatever the template was authored with.
    // The instance is set here because BuildPreview returned true.
    _instance->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    StartSequence(Scaling(SCALING_DURATION));
    if (SkinProgressABPattern() == PATTERN_WITH_NO_THANKS)
        Invoke(SHOW_NO_TNX, NO_THANKS_DELAY, [this] { ShowNoTnx(); });
    engine::RunEvents::PostKind(engine::RunEvents::AWARD_PANEL, {});
}

bool SkinGetPanel::BuildPreview() {
    // The reference is cleared too, so a failed build leaves no preview instead of a model about
    // to be destroyed.
    if (engine::GameObject* old = _instance.Get()) engine::Engine::Destroy(*old);
    _instance.Reset();

    const SkinCollection* skins = SkinCollection::Singleton.Get();
    const PlayerSkinSet* next = skins ? skins->NextSkin() : nullptr;
    const Player* skin = next ? next->Skin.Get() : nullptr;
    engine::Transform* anchor = _targetPositionTr.Get();
    // Stops when there is no collection, no locked skin, no template in its set or no anchor.
    if (!skin || !anchor) return false;

    // The removals below work on this copy; the template stays whole for the stage to instantiate.
    engine::GameObject& model = GetEngine().Instantiate(skin->GetGameObject(), anchor);
    _instance = &model;
    // A picture only: no body, no player behaviour, no shape in the physics world.
    for (engine::RigidBody* body : model.GetComponentsInChildren<engine::RigidBody>(true))
        engine::Engine::Destroy(*body);
    for (Player* player : model.GetComponentsInChildren<Player>(true)) engine::Engine::Destroy(*player);
    for (engine::Collider* collider : model.GetComponentsInChildren<engine::Collider>(true))
        engine::Engine::Destroy(*collider);
    SetLayerRecursively(model, PREVIEW_LAYER);
    model.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // Advance is cleared before Walk, so the model walks without leaving its place.
    if (Walker* walker = model.GetComponent<Walker>()) {
        walker->Advance = false;
        walker->Walk();
    }
    return true;
}

// Scales the anchor, not the model, by elapsed game time. Started at 10.0 with a duration of 1, a
// step at 10.25 gives scale 0.25. The loop ends only after a step beyond the span, where the clamp
// makes the final scale exactly 1. A zero or negative duration goes to full size at the first
// step.
engine::Sequence SkinGetPanel::Scaling(float duration) {
    engine::Transform* anchor = _targetPositionTr.Get();
    if (!anchor) co_return;
    anchor->SetLocalScale(glm::vec3(0.0f));
    const float start = GetEngine().Time().time;
    const float span = std::max(duration, 0.0f);
    float elapsed = 0.0f;
    while (elapsed <= span) {
        co_await engine::NextPhysicsStep{};
        elapsed = GetEngine().Time().time - start;
        const float t = span > 0.0f ? std::clamp(elapsed / span, 0.0f, 1.0f) : 1.0f;
        // Fetched again after each wait, since the anchor can be destroyed in between.
        if (engine::Transform* live = _targetPositionTr.Get()) live->SetLocalScale(glm::vec3(t));
    }
}

// The listeners are added here because OnEnable runs at each opening and would add them again.
void SkinGetPanel::Start() {
    if (engine::Button* get = _getBtn.Get()) get->OnClick.AddListener(this, &SkinGetPanel::OnClickGet);
    if (engine::Button* noTnx = _noTnxBtn.Get()) noTnx->OnClick.AddListener(this, &SkinGetPanel::Close);
}

void SkinGetPanel::OnDisable() {
    CancelInvoke(SHOW_NO_TNX);
    if (engine::GameObject* camera = _skinCamera.Get()) camera->SetActive(false);
}

// Fits the preview camera's viewport to the UI frame, as fractions of the screen. On a 1000 x 2000
// screen, a frame at (250, 500) sized 500 x 1000 gives (0.25, 0.25, 0.5, 0.5). Repeating it each
// frame follows layout and screen changes.
void SkinGetPanel::LateUpdate() {
    const engine::GameObject* frame = _previewFrame.Get();
    engine::GameObject* rig = _skinCamera.Get();
    engine::Camera* camera = rig ? rig->GetComponentInChildren<engine::Camera>() : nullptr;
    if (!frame || !camera) return;
    const glm::vec2 screen(engine::Screen::Size());
    // A screen without area would make the divisions below meaningless.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const auto placed = engine::UiLayout::FrameOf(*frame, screen);
    if (!placed) return;
    const engine::UiRect rect = placed->ScreenRect();
    camera->rect = glm::vec4(rect.Min / screen, rect.Size() / screen);
}

void SkinGetPanel::ShowNoTnx() {
    if (engine::Button* noTnx = _noTnxBtn.Get()) noTnx->GetGameObject().SetActive(true);
}

void SkinGetPanel::OnClickGet() {
    // The reward can arrive after the panel is destroyed; the reference then yields null and the
    // callback does nothing.
    const engine::Ref<SkinGetPanel> self(this);
    const auto onReceivedReward = [self] {
        if (SkinGetPanel* panel = self.Get()) panel->OnReceivedReward();
    };
    if (RewardIntegrator* rewards = RewardIntegrator::Instance()) {
        rewards->ShowReward(onReceivedReward);
        return;
    }
    // No rewarded-ad flow in the scene: nothing to watch, the skin is granted as when no ad is ready.
    engine::Log::Warning("SkinGetPanel: no RewardIntegrator; the skin is granted without an ad");
    onReceivedReward();
}

void SkinGetPanel::OnReceivedReward() {
    SkinCollection* skins = SkinCollection::Singleton.Get();
    const PlayerSkinSet* next = skins ? skins->NextSkin() : nullptr;
    if (!next) {
        engine::Log::Error(
            "SkinGetPanel on {}: the reward came but no skin is left to unlock; the panel is closed",
            GetGameObject().Name());
        Close();
        return;
    }
    // Kept before unlocking, because NextSkin moves on afterwards: with skins 1, 2, 3 and only 1
    // unlocked, id is 2, and after Unlock the next skin is 3. Unlocking first also means selection
    // subscribers never see a locked skin.
    const int id = next->Id;
    skins->Unlock(id);
    skins->Select(id);
    engine::RunEvents::PostKind(engine::RunEvents::SKIN_UNLOCKED, std::to_string(id));
    Close();
}

void SkinGetPanel::Close() {
    GetGameObject().SetActive(false);
}

}  // namespace zorvell
