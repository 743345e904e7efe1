#pragma once
// CutBurst: a small burst of wood chips where a board is cut. It watches the
// live stage's board list, which every cut extends by the new right piece:
// in the frame of the cut, before physics moves anything, that piece's left
// end is the point of the cut, and the chips fly from there. Only the look
// of a cut; nothing here touches the boards.
//
// Sits on an object with the chips' ParticleSystem (world-space particles,
// emitted with Emit), in the swipe area template:
//   { "type": "CutBurst", "fields": { "_chips": { "ref": "SwipeArea/CutChips", "component": "ParticleSystem"
//   },
//                                     "_count": 14 } }

#include <cstddef>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace zorvell {

class Stage;

class CutBurst final : public engine::Component {
    ENGINE_COMPONENT(CutBurst)
public:
    CutBurst() = default;

    /// Chips thrown at each cut.
    int Count() const { return _count; }
    /// Throws one burst of chips from `point` (world units).
    void Burst(const glm::vec3& point);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_chips", _chips);
        v.Field("_count", _count);
    }

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::ParticleSystem> _chips;
    int _count = 14;

    engine::Ref<Stage> _stage;
    std::size_t _seenBoards = 0;
};

}  // namespace zorvell
