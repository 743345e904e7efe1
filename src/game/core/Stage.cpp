/*
 * Wires one level together at its first frame and then leaves the work to events. Start settles
 * which player is live, then links goal to player and player to the stage's own subjects. A goal
 * event starts the player's goal sequence, and the player's OnGoal in turn feeds the stage's
 * OnGoal.
 */
#include "game/core/Stage.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reactive/AddTo.h"
#include "game/characters/Door.h"
#include "game/cosmetics/EffectManager.h"
#include "game/cosmetics/SkinCollection.h"

namespace zorvell {

void Stage::Start() {
    engine::GameObject& owner = GetGameObject();
    _startedSbj.OnNext();
    _startedSbj.OnCompleted();

    // Must precede every subscription below, since the placeholder may be destroyed in this call.
    player = ChooseLivePlayer();
    Player* live = player.Get();
    if (live) {
        live->OnDead().Subscribe(_deadSbj).AddTo(owner);
    } else {
        engine::Log::Error("stage {} has no player (_player); nothing of the level can happen", owner.Name());
    }

    if (EffectManager* effects = EffectManager::Singleton.Get()) effects->StopConfetti();

    Goal = owner.GetComponentInChildren<::zorvell::Goal>();
    // Goal is already set at this point, so it can be read even on a stage without a player.
    if (!live) return;

    if (::zorvell::Goal* goal = Goal.Get()) {
        goal->SetTarget(live->Collider());
        goal->ObservableOnGoal()
            .First()
            .Subscribe([this, source = Goal] {
                // The references are resolved when the event arrives; a goal that is gone or is
                // not a Door gives null and the event has no effect.
                Door* door = dynamic_cast<Door*>(source.Get());
                Player* target = player.Get();
                if (door && target) target->Goal(*door);
            })
            .AddTo(owner);
    } else {
        engine::Log::Error("stage {} has no goal; the level cannot be cleared", owner.Name());
    }

    live->OnGoal().First().Subscribe([this] { _goalSbj.OnNext(); }).AddTo(owner);
    live->OnReachDoor()
        .First()
        .Subscribe([] {
            if (EffectManager* effects = EffectManager::Singleton.Get()) effects->PlayConfetti();
        })
        .AddTo(owner);
}

Player* Stage::ChooseLivePlayer() {
    Player* placeholder = _player.Get();
    SkinCollection* skins = SkinCollection::Singleton.Get();
    // Without a placeholder there is no pose or parent to put a skin at, so null goes back to
    // Start, which logs it.
    if (!skins || !placeholder) return placeholder;
    const PlayerSkinSet* selected = skins->SelectedSkin();
    Player* skin = selected ? selected->Skin.Get() : nullptr;
    if (!skin) {
        engine::Log::Error("stage {}: the selected skin {} has no player template; the placeholder plays",
                           GetGameObject().Name(), skins->SelectedSkinId());
        return placeholder;
    }
    engine::GameObject& original = placeholder->GetGameObject();
    const engine::Transform& at = original.GetTransform();
    engine::GameObject& copy =
        GetEngine().Instantiate(skin->GetGameObject(), at.Position(), at.Rotation(), at.Parent());
    copy.SetName(original.Name());  // paths into the live stage stay those of the template
    // Destroyed last, because the copy takes its pose, parent and name from this object.
    engine::Engine::Destroy(original);
    return copy.GetComponent<Player>();
}

}  // namespace zorvell
