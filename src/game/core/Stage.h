#pragma once
// Stage: the root component of one level's template ("Stages/Stage_007").
// The template holds the level's boards, its goal door, its hazards and a
// placeholder player. When the stage manager has made a live copy, the stage
// connects the player to the goal and turns the player's events into the two
// that the stage manager listens to:
//
//   stage.OnGoal()   one event when the player has finished the goal sequence
//   stage.OnDead()   the player's death, passed through (completion too)
//   stage.OnStarted() one event at the very beginning of its first frame
//
// At its first frame, in order: the live `player` is chosen: with a skin
// collection, a copy of the selected skin's player template at the
// placeholder's world pose and under its parent (named like the placeholder),
// and the placeholder is destroyed; without one (or when the selection has no
// template, an error line) the placeholder itself;
// the player's OnDead feeds OnDead; leftover confetti stops; `Goal` becomes
// the first Goal on the stage's object or below it (pre-order, child order);
// the goal targets the player's main collider; the goal's first event starts
// the player's goal sequence when the goal is a Door; the player's first
// OnGoal emits OnGoal; the player's first OnReachDoor plays the confetti.
// Every subscription ends with the stage's object. Nothing runs per frame.
//
// `Boards` (the boards the swipe may cut; cuts append their new pieces) and
// `GuideLine` (a hint drawing that the first cut hides) are read by the
// cutting code through StageManager::Singleton->CurrentStage().

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "game/characters/Goal.h"
#include "game/characters/Player.h"
#include "game/cutting/Board.h"

namespace zorvell {

class Stage final : public engine::Component {
    ENGINE_COMPONENT(Stage)
public:
    Stage() = default;

    /// The level's goal; at the first frame, the first Goal found on the stage's object or below it.
    engine::Ref<::zorvell::Goal> Goal;
    /// The cuttable boards of the level; cuts append their new pieces, nothing removes entries.
    std::vector<engine::Ref<Board>> Boards;
    /// Hint drawing shown until the first cut; may be absent.
    engine::Ref<engine::GameObject> GuideLine;
    /// The live character of the level (set at the first frame).
    engine::Ref<Player> player;
    /// Authored play area (min x, min y, max x, max y; world units); left at
    /// zero, the bounds of the stage's colliders are used (PlayArea.h).
    glm::vec4 PlayArea{0.0f};

    /// One unit event when the player has finished the goal sequence (at most one per level).
    engine::Observable<engine::Unit> OnGoal() const { return _goalSbj.AsObservable(); }
    /// The player's death events, passed through.
    engine::Observable<engine::Unit> OnDead() const { return _deadSbj.AsObservable(); }

    /// One unit event at the beginning of the stage's first frame (its Start),
    /// the frame the level begins to play in, however it was loaded.
    engine::Observable<engine::Unit> OnStarted() const { return _startedSbj.AsObservable(); }

    /// The placeholder character authored in the template.
    Player* PlaceholderPlayer() const { return _player.Get(); }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_player", _player);
        v.Field("Goal", Goal);
        v.Field("Boards", Boards);
        v.Field("GuideLine", GuideLine);
        v.Field("PlayArea", PlayArea);
    }

protected:
    void Start() override;

private:
    /// The selected skin put in the placeholder's place, or the placeholder.
    Player* ChooseLivePlayer();

    engine::Ref<Player> _player;
    engine::Subject<engine::Unit> _goalSbj;
    engine::Subject<engine::Unit> _deadSbj;
    engine::Subject<engine::Unit> _startedSbj;
};

}  // namespace zorvell
