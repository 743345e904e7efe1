// Hinges of PhysicsWorld: building, rebuilding and destroying revolute joints.
#include <box2d/b2_revolute_joint.h>

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldHelpers.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_world;

// Only registers the hinge; the joint is made by the next BuildPendingHinges, when the bodies it
// needs may have arrived.
void PhysicsWorld::AddHinge(HingeJoint& hinge) {
    assert(!hinge._world);
    hinge._world = this;
    hinge._index = _hinges.size();
    _hinges.push_back(&hinge);
    _hingesDirty = true;
}

void PhysicsWorld::RemoveHinge(HingeJoint& hinge) {
    assert(hinge._world == this);
    DestroyHinge(hinge);
    // Fills the gap with the last hinge and corrects its _index, so removal needs no search but
    // changes the order.
    HingeJoint* last = _hinges.back();
    _hinges[hinge._index] = last;
    last->_index = hinge._index;
    _hinges.pop_back();
    hinge._world = nullptr;
}

void PhysicsWorld::DestroyHinge(HingeJoint& hinge) {
    if (!hinge._joint) return;
    _world.DestroyJoint(hinge._joint);
    // A null _joint marks the hinge as unbuilt, which is what BuildPendingHinges looks for.
    hinge._joint = nullptr;
}

void PhysicsWorld::RebuildHinge(HingeJoint& hinge) {
    DestroyHinge(hinge);
    BuildHinge(hinge);
    // No joint came out, so the flag asks BuildPendingHinges for another try.
    if (!hinge._joint) _hingesDirty = true;
}

// Hinges without a joint are skipped, as BuildPendingHinges handles those. RebuildHinge replaces
// the joint but leaves _hinges alone, so the loop can go on.
void PhysicsWorld::RebuildHingesOf(const RigidBody& body) {
    for (HingeJoint* hinge : _hinges) {
        if (!hinge->_joint) continue;
        if (hinge->_joint->GetBodyA() != body._body && hinge->_joint->GetBodyB() != body._body) continue;
        RebuildHinge(*hinge);
    }
}

void PhysicsWorld::BuildPendingHinges() {
    if (!_hingesDirty) return;
    _hingesDirty = false;
    for (HingeJoint* hinge : _hinges)
        if (!hinge->_joint) BuildHinge(*hinge);
}

// Returns without a joint while a needed body is absent. Unlike a collider, a hinge takes its body
// from its own object and does not search the parents.
void PhysicsWorld::BuildHinge(HingeJoint& hinge) {
    RigidBody* own = nullptr;
    for (const auto& component : hinge.GetGameObject().Components())
        if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->_world == this) {
            own = body;
            break;
        }
    if (!own) return;  // waits for a body on its object
    RigidBody* other = hinge._connectedBody.Get();
    if (!other && hinge._connectedBody.GetObject() == nullptr && hinge._lostConnection) {
        // The connected body was destroyed: hold on to the world where it was.
        hinge._connectedAnchor = *hinge._lostConnection;
    }
    // Cleared only once an own body exists; the return above keeps the lost point for a later try.
    hinge._lostConnection.reset();
    if (other && other->_world != this) return;  // waits for the connected body
    if (other == own) {
        if (!hinge._reportedSelfConnection)
            Log::Error("hinge on '{}' is connected to its own body; it holds nothing",
                       hinge.GetGameObject().Name());
        hinge._reportedSelfConnection = true;
        return;
    }

    const BodyFrame frameA = CurrentFrame(own->GetTransform(), own->_frame.Swing);
    const BodyFrame frameB = other ? CurrentFrame(other->GetTransform(), other->_frame.Swing) : BodyFrame{};
    b2RevoluteJointDef def;
    def.bodyA = own->_body;
    def.bodyB = other ? other->_body : _ground;
    def.localAnchorA = ToB2(PointInFrame(frameA, hinge.WorldAnchor()));
    def.localAnchorB = ToB2(PointInFrame(frameB, hinge.WorldConnectedAnchor()));
    // Box2D measures the joint angle as B minus A minus this reference, so the pose at build time
    // counts as zero. With A at 0.2 and B at 0.5 radians the reference is 0.3.
    def.referenceAngle = frameB.Angle - frameA.Angle;
    def.collideConnected = hinge._enableCollision;
    hinge._joint = _world.CreateJoint(&def);
}

}  // namespace engine
