#include "game/core/Stage.h"

#include "engine/log/Log.h"
#include "engine/reactive/AddTo.h"
#include "game/characters/Door.h"
#include "game/cosmetics/EffectManager.h"

namespace zorvell {

void Stage::Start() {
    engine::GameObject& owner = GetGameObject();
    _startedSbj.OnNext();
    _startedSbj.OnCompleted();

    player = _player;
    Player* live = player.Get();
    if (live) {
        live->OnDead().Subscribe(_deadSbj).AddTo(owner);
    } else {
        engine::Log::Error("stage {} has no player (_player); nothing of the level can happen", owner.Name());
    }

    if (EffectManager* effects = EffectManager::Singleton.Get()) effects->StopConfetti();

    Goal = owner.GetComponentInChildren<::zorvell::Goal>();
    if (!live) return;

    if (::zorvell::Goal* goal = Goal.Get()) {
        goal->SetTarget(live->Collider());
        goal->ObservableOnGoal()
            .First()
            .Subscribe([this, source = Goal] {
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

}  // namespace zorvell
