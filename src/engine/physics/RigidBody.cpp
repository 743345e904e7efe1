/*
 * Keeps a body's settings in the component and passes them on to Box2D while a body exists there.
 * Enabling the component enters it into the world of its object, and disabling or destroying it
 * takes it out again. Setters store the value first, so it is kept even when there is no Box2D
 * body yet.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/b2_body.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() {
    if (_world) _world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetGameObject())) world->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (kinematic) {
        _velocity = glm::vec2(0.0f);
        _angularVelocity = 0.0f;
    }
    if (_body) _world->ApplyBodySettings(*this);
}

void RigidBody::SetMass(float mass) {
    _mass = mass;
    if (_body) _world->ApplyMass(*this);
}

void RigidBody::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _world->ApplyBodySettings(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) _world->ApplyBodySettings(*this);
}

void RigidBody::SetMaxDepenetrationVelocity(float speed) {
    // Box2D bodies have no such setting, so there is nothing to pass on.
    _maxDepenetrationVelocity = speed;
}

void RigidBody::SetLinearDamping(float damping) {
    _linearDamping = damping;
    if (_body) _world->ApplyBodySettings(*this);
}

void RigidBody::SetAngularDamping(float damping) {
    _angularDamping = damping;
    if (_body) _world->ApplyBodySettings(*this);
}

// The live value comes from Box2D, since the solver changes it; _velocity holds just the last
// value set in code.
glm::vec3 RigidBody::Velocity() const {
    if (!_body) return {_velocity, 0.0f};
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y, 0.0f};
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    _velocity = {velocity.x, velocity.y};
    if (!_body) return;
    _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    // Box2D wakes a body by itself only for a non-zero velocity, so this covers setting zero.
    _body->SetAwake(true);
}

float RigidBody::AngularVelocity() const {
    return _body ? glm::degrees(_body->GetAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a fixed-rotation body by a velocity set on it.
    if (_freezeRotation) degreesPerSecond = 0.0f;
    _angularVelocity = degreesPerSecond;
    if (!_body) return;
    // Degrees outside, radians in Box2D: 180 becomes about 3.14.
    _body->SetAngularVelocity(glm::radians(degreesPerSecond));
    _body->SetAwake(true);
}

bool RigidBody::IsSleeping() const {
    return _body && !_body->IsAwake();
}

void RigidBody::WakeUp() {
    if (_body) _body->SetAwake(true);
}

}  // namespace engine
