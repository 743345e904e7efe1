/*
 * Ties a collider to the physics world of its object and passes changes on to it. Enabling adds
 * the collider, while disabling or destroying removes it. Setters store their value first, then
 * ask for the update that fits: re-entry for the trigger flag, a material update for friction and
 * bounciness, a rebuild for the shape. With no world they only store.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetGameObject())) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_world) _world->ReenterCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    if (_world) _world->UpdateMaterial(*this);
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    if (_world) _world->UpdateMaterial(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
    if (!_world) return nullptr;
    // While the collider waits to be attached, the body is looked up afresh instead of being read
    // from _body.
    return _pending ? _world->NearestBody(*this) : _body;
}

void Collider::ShapeChanged() {
    if (_world) _world->RebuildCollider(*this);
}

}  // namespace engine

namespace engine {

// Builds the shapes anew from the world matrix instead of reading fixtures, so no physics world is
// needed. With no shapes it returns false and leaves min and max untouched.
bool Collider::WorldBounds(glm::vec2& min, glm::vec2& max) const {
    std::vector<PlanarShape> shapes;
    BuildShapes(GetTransform().LocalToWorldMatrix(), shapes);
    bool any = false;
    const auto include = [&](const glm::vec2& low, const glm::vec2& high) {
        // The first box overwrites min and max, so the caller's initial values never count.
        min = any ? glm::min(min, low) : low;
        max = any ? glm::max(max, high) : high;
        any = true;
    };
    for (const PlanarShape& shape : shapes) {
        if (shape.ShapeKind == PlanarShape::Kind::Circle) {
            include(shape.Center - glm::vec2(shape.Radius), shape.Center + glm::vec2(shape.Radius));
        } else {
            for (const glm::vec2& corner : shape.Vertices) include(corner, corner);
        }
    }
    return any;
}

}  // namespace engine
