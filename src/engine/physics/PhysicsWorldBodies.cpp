// Rigid bodies of PhysicsWorld: entering and leaving the world, settings, mass, pose sync.
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldHelpers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerScanner.h"

namespace engine {

using namespace physics_world;

void PhysicsWorld::AddBody(RigidBody& body) {
    assert(!body._world);
    Transform& t = body.GetTransform();
    body._frame = BodyFrame::FromPose(t.Position(), t.Rotation());
    body._builtScale = t.LossyScale();
    b2BodyDef def;
    def.type = body._isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(body._frame.Position);
    def.angle = body._frame.Angle;
    def.linearVelocity = ToB2(body._velocity);
    // The component stores degrees per second and Box2D takes radians: 90 becomes about 1.571.
    def.angularVelocity = body._freezeRotation ? 0.0f : glm::radians(body._angularVelocity);
    def.linearDamping = body._linearDamping;
    def.angularDamping = body._angularDamping;
    def.fixedRotation = body._freezeRotation;
    def.gravityScale = body._gravityScale;
    body._body = _world.CreateBody(&def);
    body._world = this;
    body._syncedVersion = t.PoseVersion();
    _bodies.push_back(&body);
    // Sorting, hinge building and mass are only marked here and done together in the next
    // SyncTransforms.
    _orderDirty = true;
    _hingesDirty = true;
    if (!body._massDirty) {
        body._massDirty = true;
        _massDirty.push_back(&body);
    }
    // Colliders below now belong to this body or to one nearer to them.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        // A collider already waiting is in _pending and must not be queued a second time.
        if (collider->_world != this || collider->_pending) continue;
        Detach(*collider);
        collider->_pending = true;
        _pending.push_back(collider);
    }
}

// Hinges and colliders let go before the Box2D body is destroyed, because DestroyBody deletes the
// joints and fixtures still attached and would leave the components pointing at freed memory.
void PhysicsWorld::RemoveBody(RigidBody& body) {
    assert(body._world == this);
    for (HingeJoint* hinge : _hinges) {
        if (!hinge->_joint) continue;
        const bool own = hinge->_joint->GetBodyA() == body._body;
        const bool connected = hinge->_joint->GetBodyB() == body._body;
        if (!own && !connected) continue;
        if (connected) {
            // Kept in case the connected body is destroyed: the hinge then
            // holds on to the world where the connection was.
            hinge->_lostConnection = hinge->WorldConnectedAnchor();
        }
        DestroyHinge(*hinge);
        _hingesDirty = true;
    }
    // Walks a copy, so the body's own list may change while its colliders are detached.
    for (Collider* collider : std::vector<Collider*>(body._colliders)) {
        Detach(*collider);
        collider->_pending = true;
        _pending.push_back(collider);
    }
    std::erase(_bodies, &body);
    std::erase(_massDirty, &body);
    // WriteBack follows _parentBody, so no pointer to the leaving body may remain; the next
    // UpdateWriteOrder finds the new parents.
    for (RigidBody* other : _bodies)
        if (other->_parentBody == &body) other->_parentBody = nullptr;
    body._massDirty = false;
    _world.DestroyBody(body._body);
    body._body = nullptr;
    body._world = nullptr;
    // AddBody starts the Box2D body with these values, so a body that enters again begins at rest.
    body._velocity = glm::vec2(0.0f);
    body._angularVelocity = 0.0f;
    _orderDirty = true;
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
    b2Body* b = body._body;
    const b2BodyType type = body._isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) {
        if (type == b2_kinematicBody) {
            // Kinematic bodies here move only when moved: becoming one stops.
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0.0f);
        }
        b->SetType(type);
    }
    b->SetGravityScale(body._gravityScale);
    b->SetLinearDamping(body._linearDamping);
    b->SetAngularDamping(body._angularDamping);
    if (b->IsFixedRotation() != body._freezeRotation) b->SetFixedRotation(body._freezeRotation);
    b->SetAwake(true);
    // Must follow SetType and SetFixedRotation, which recompute the mass from the fixtures and so
    // lose a mass set directly on a body without solid shapes.
    ApplyMass(body);
}

void PhysicsWorld::ApplyMass(RigidBody& body) {
    b2Body* b = body._body;
    if (b->GetType() != b2_dynamicBody) return;
    // The body's mass spread over its solid shapes by area; triggers weigh nothing.
    float area = 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData unit;
        // At density 1 the computed mass equals the shape's area.
        f->GetShape()->ComputeMass(&unit, 1.0f);
        area += unit.mass;
    }
    const float mass = std::max(body._mass, 1e-6f);
    // With mass 6 and solid shapes of area 1 and 2 the density is 2, so they weigh 2 and 4.
    // Overlapping shapes each count in full.
    const float density = area > 0.0f ? mass / area : 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        f->SetDensity(f->IsSensor() ? 0.0f : density);
    // SetDensity alone does not change the body's mass; it takes effect with this call.
    b->ResetMassData();
    // Without solid area, as with triggers only, no density can give the mass, so it is set
    // directly at the body's origin. Zero inertia means that torques do not turn the body.
    if (area <= 0.0f) {
        b2MassData data;
        data.mass = mass;
        data.center = b2Vec2_zero;
        data.I = 0.0f;
        b->SetMassData(&data);
    }
}

void PhysicsWorld::SyncBody(RigidBody& body, std::uint64_t version) {
    Transform& t = body.GetTransform();
    const BodyFrame frame = CurrentFrame(t, body._frame.Swing);
    const glm::vec3 scale = t.LossyScale();
    // Moving or turning in the plane only needs a new Box2D transform. A new scale or swing
    // changes the shapes themselves, so colliders and hinges are rebuilt.
    const bool reshape = scale != body._builtScale || frame.Swing != body._frame.Swing;
    // Taken before the move, because the trigger sweep below needs the pose the body came from;
    // SetTransform jumps straight to the new one.
    const b2Transform from = body._body->GetTransform();
    body._frame = frame;
    body._syncedVersion = version;
    body._body->SetTransform(ToB2(frame.Position), frame.Angle);
    body._body->SetAwake(true);
    if (reshape) {
        body._builtScale = scale;
        for (Collider* collider : body._colliders) RebuildCollider(*collider);
        RebuildHingesOf(body);
    }
    TriggerScanner::Sweep(_world, *body._body, from, _tracker);
    // A write by code may also have moved the body under another parent.
    RigidBody* parent = nullptr;
    for (Transform* p = t.Parent(); p && !parent; p = p->Parent())
        for (const auto& component : p->GetGameObject().Components())
            if (auto* above = dynamic_cast<RigidBody*>(component.get()); above && above->_world == this) {
                parent = above;
                break;
            }
    // Only marks the order: SyncTransforms calls this while walking _bodies, so sorting here would
    // disturb that loop. It calls UpdateWriteOrder later in the same pass.
    if (parent != body._parentBody) _orderDirty = true;
}

}  // namespace engine
