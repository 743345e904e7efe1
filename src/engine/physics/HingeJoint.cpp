/*
 * Keeps a hinge's two anchor points consistent and has the physics world rebuild the joint when a
 * setting changes. In automatic mode the connection is recomputed before the world is told,
 * because the joint should be built from the new point. Outside a world the setters only update
 * the fields, and OnEnable adds the hinge later.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

HingeJoint::~HingeJoint() {
    if (_world) _world->RemoveHinge(*this);
}

void HingeJoint::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Of(GetGameObject());
    if (!world) return;
    if (_autoConfigureConnectedAnchor) ComputeConnection();
    world->AddHinge(*this);
}

void HingeJoint::OnDisable() {
    if (_world) _world->RemoveHinge(*this);
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
    _connectedBody = Ref<RigidBody>(body);
    // The point saved when an earlier connected body left no longer applies to the new connection.
    _lostConnection.reset();
    if (_autoConfigureConnectedAnchor) ComputeConnection();
    Changed();
}

void HingeJoint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    if (_autoConfigureConnectedAnchor) ComputeConnection();
    Changed();
}

void HingeJoint::SetConnectedAnchor(const glm::vec3& anchor) {
    _connectedAnchor = anchor;
    // Left on, the next SetAnchor or OnEnable would overwrite the point set here.
    _autoConfigureConnectedAnchor = false;
    Changed();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    if (automatic) ComputeConnection();
    Changed();
}

void HingeJoint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Changed();
}

glm::vec3 HingeJoint::WorldAnchor() const {
    return GetTransform().TransformPoint(_anchor);
}

glm::vec3 HingeJoint::WorldConnectedAnchor() const {
    if (RigidBody* body = _connectedBody.Get()) return body->GetTransform().TransformPoint(_connectedAnchor);
    return _connectedAnchor;
}

// For a world anchor of (5, 3, 0) and an unrotated, unscaled connected body at (2, 1, 0), the
// connection becomes (3, 2, 0). Without a body it stays the world point (5, 3, 0), the form
// WorldConnectedAnchor expects.
void HingeJoint::ComputeConnection() {
    const glm::vec3 world = WorldAnchor();
    RigidBody* body = _connectedBody.Get();
    _connectedAnchor = body ? body->GetTransform().InverseTransformPoint(world) : world;
}

void HingeJoint::Changed() {
    if (_world) _world->RebuildHinge(*this);
}

}  // namespace engine
