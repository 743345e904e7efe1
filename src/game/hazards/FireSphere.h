#pragma once
// FireSphere: a fire ball. It has no behaviour of its own (it moves, if at
// all, by physics); its lethal collider is on the DeadArea layer with the tag
// "Fire", and the characters decide what touching it does to them.

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace zorvell {

class FireSphere final : public engine::Component {
    ENGINE_COMPONENT(FireSphere)
public:
    FireSphere() = default;

    /// The fire ball's lethal collider, or null when the template sets none.
    engine::Collider* DeadAreaCollider() const { return _DeadAreaCollider.Get(); }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_DeadAreaCollider", _DeadAreaCollider); }

private:
    engine::Ref<engine::Collider> _DeadAreaCollider;
};

}  // namespace zorvell
