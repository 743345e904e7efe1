/*
 * Detects cuts by comparing the size of the live stage's board list with a running count, and
 * throws chips at the left end of each piece added since. This relies on new pieces being appended
 * at the end of the list.
 */
#include "game/cutting/CutBurst.h"

#include "engine/core/GameObject.h"
#include "game/core/Stage.h"
#include "game/core/StageManager.h"

namespace zorvell {

void CutBurst::Burst(const glm::vec3& point) {
    engine::ParticleSystem* chips = _chips.Get();
    if (!chips || _count <= 0) return;
    chips->GetTransform().SetPosition(point);
    chips->Emit(_count);
}

void CutBurst::LateUpdate() {
    StageManager* manager = StageManager::Singleton.Get();
    Stage* stage = manager ? manager->CurrentStage() : nullptr;
    if (!stage) return;
    if (_stage.Get() != stage) {
        // A new level: its authored boards are not cuts.
        _stage = stage;
        _seenBoards = stage->Boards.size();
        return;
    }
    for (; _seenBoards < stage->Boards.size(); ++_seenBoards) {
        const Board* piece = stage->Boards[_seenBoards].Get();
        if (!piece) continue;
        // Uses the transform because a new piece fills its cached ends only in Start.
        const engine::Transform& t = piece->GetTransform();
        const glm::vec3 right = t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        Burst(t.Position() - right * (t.LossyScale().x * 0.5f));
    }
}

}  // namespace zorvell
