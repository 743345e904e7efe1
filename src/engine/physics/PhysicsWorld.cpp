// PhysicsWorld: the world, its settings and the physics step.
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerScanner.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _tracker(_settings), _world(b2Vec2(0.0f, GRAVITY)) {
    if (PhysicsSystem* system = PhysicsSystem::TryCurrent()) _settings = system->Settings();
    _world.SetContactListener(&_tracker);
    _world.SetContactFilter(&_tracker);
    // A default body definition is static and sits at the origin, so the ground never moves and
    // its local points equal world points.
    b2BodyDef ground;
    _ground = _world.CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered outlives the world (an object moved to
    // another scene); it simply stops being simulated.
    for (RigidBody* body : _bodies) {
        body->_world = nullptr;
        body->_body = nullptr;
        body->_colliders.clear();
    }
    for (Collider* collider : _colliders) {
        collider->_world = nullptr;
        collider->_body = nullptr;
        collider->_ownBody = nullptr;
        collider->_fixtures.clear();
        collider->_pending = false;
    }
    for (HingeJoint* hinge : _hinges) {
        hinge->_world = nullptr;
        hinge->_joint = nullptr;
    }
    _world.SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Of(const GameObject& object) {
    Scene* scene = object.GetScene();
    return scene ? &scene->Extension<PhysicsWorld>() : nullptr;
}

// Box2D does not ask the contact filter again about an existing contact unless it is flagged, so
// without the refilter pairs would go on colliding by the old matrix.
void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    for (Collider* collider : _colliders)
        for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
}

// --- step -------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    SyncTransforms();

    // The centers have to be recorded before the solver moves the bodies, because
    // LimitDepenetration measures from them. Sleeping, non-dynamic and unlimited bodies are left
    // out.
    _depenetration.clear();
    for (RigidBody* body : _bodies) {
        b2Body* b = body->_body;
        if (b->GetType() == b2_dynamicBody && b->IsAwake() &&
            body->_maxDepenetrationVelocity < RigidBody::UNLIMITED_DEPENETRATION)
            _depenetration.push_back({body, b->GetWorldCenter()});
    }

    _world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    // Comes before WriteBack so that the transforms receive the limited positions.
    LimitDepenetration(dt);
    WriteBack();
    _tracker.SetOverlapPairs(TriggerScanner::FindUntrackedOverlaps(_world, _tracker));
    ReleaseApartPairs();
    // The events are moved to a local list and the tracker ends its step before delivery, so
    // handlers that change the world do not disturb a step still in progress.
    const std::vector<ContactEvent> events = _tracker.TakeEvents();
    _tracker.EndStep();
    ContactTracker::Deliver(events);
}

// The order matters: colliders get their bodies first, then poses and shapes are updated, then
// hinges are built between the bodies. Mass comes last because it is spread over the shapes a body
// has by then.
void PhysicsWorld::SyncTransforms() {
    AttachPending();
    for (RigidBody* body : _bodies) {
        const std::uint64_t version = body->GetTransform().PoseVersion();
        if (version != body->_syncedVersion) SyncBody(*body, version);
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    BuildPendingHinges();
    if (_orderDirty) UpdateWriteOrder();
    for (RigidBody* body : _massDirty) {
        // The flag mirrors membership in _massDirty and keeps a body from being queued twice.
        body->_massDirty = false;
        ApplyMass(*body);
    }
    _massDirty.clear();
}

void PhysicsWorld::IgnoreUntilApart(Collider& a, Collider& b) {
    if (a._world != this || b._world != this || &a == &b) {
        Log::Warning("PhysicsWorld: IgnoreUntilApart needs two different colliders of this world; ignored");
        return;
    }
    // The pair is recorded first so that the filter already knows it when the contact is judged
    // again. Refiltering one side is enough, as a contact belongs to both fixtures.
    _tracker.Ignore(a, b);
    // A contact the two already have is dropped at the next step.
    Refilter(a);
}

void PhysicsWorld::InheritIgnoredPairs(const Collider& from, Collider& to) {
    if (to._world != this) return;
    // The partners are collected first because IgnoreUntilApart adds to the pairs being walked. A
    // pair may hold `from` at either end; if the partner is `to` itself, IgnoreUntilApart logs a
    // warning and skips it.
    std::vector<Collider*> others;
    for (const auto& [x, y] : _tracker.IgnoredPairs()) {
        if (x == &from)
            others.push_back(y);
        else if (y == &from)
            others.push_back(x);
    }
    for (Collider* other : others) IgnoreUntilApart(*other, to);
}

void PhysicsWorld::Refilter(Collider& collider) {
    for (b2Fixture* fixture : collider._fixtures) fixture->Refilter();
}

void PhysicsWorld::ReleaseApartPairs() {
    if (_tracker.IgnoredPairs().empty()) return;
    const auto overlapping = [](const Collider& a, const Collider& b) {
        for (b2Fixture* fa : a._fixtures) {
            for (b2Fixture* fb : b._fixtures) {
                const b2Shape* sa = fa->GetShape();
                const b2Shape* sb = fb->GetShape();
                // A shape such as a chain has several children, and one overlapping child pair is
                // enough to keep the two ignored.
                for (int i = 0; i < sa->GetChildCount(); ++i)
                    for (int j = 0; j < sb->GetChildCount(); ++j)
                        if (b2TestOverlap(sa, i, sb, j, fa->GetBody()->GetTransform(),
                                          fb->GetBody()->GetTransform()))
                            return true;
            }
        }
        return false;
    };
    // Gathered first, since Unignore changes the list that this loop walks.
    std::vector<std::pair<Collider*, Collider*>> apart;
    for (const auto& [a, b] : _tracker.IgnoredPairs()) {
        // A collider without shapes yet (waiting for its body) is judged once it has them.
        if (a->_fixtures.empty() || b->_fixtures.empty()) continue;
        if (!overlapping(*a, *b)) apart.emplace_back(a, b);
    }
    for (auto [a, b] : apart) {
        _tracker.Unignore(*a, *b);
        // While the pair was ignored the filter refused it, and Box2D does not offer it again
        // until a proxy moves or is touched. Without the refilter two resting colliders could stay
        // unpaired.
        Refilter(*a);
        Refilter(*b);
    }
}

void PhysicsWorld::LimitDepenetration(float dt) {
    // Box2D pushes overlapping bodies apart by moving their positions after
    // the velocities are solved; what moved beyond velocity × dt is that push.
    for (const DepenetrationStart& start : _depenetration) {
        b2Body* b = start.Body->_body;
        // With dt 0.02, velocity 1 and a limit of 2, a body starting at 0 is expected at 0.02 and
        // may be pushed 0.04 further. If it ended at 0.12, the push was 0.10, and it is set back
        // to 0.06.
        const b2Vec2 expected = start.Center + dt * b->GetLinearVelocity();
        const b2Vec2 push = b->GetWorldCenter() - expected;
        const float length = push.Length();
        // A negative limit counts as zero, which removes the whole push.
        const float limit = std::max(start.Body->_maxDepenetrationVelocity, 0.0f) * dt;
        // Also guards the division below: the limit is at least zero, so a zero length leaves
        // here.
        if (length <= limit) continue;
        const b2Vec2 center = expected + (limit / length) * push;
        // SetTransform takes the body's origin, not its center of mass, so the origin is shifted
        // by the correction of the center.
        b->SetTransform(b->GetPosition() + (center - b->GetWorldCenter()), b->GetAngle());
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* body : _bodies) {
        body->_writtenThisStep = false;
        const b2Vec2 p = body->_body->GetPosition();
        const float angle = body->_body->GetAngle();
        // Parents come earlier in _bodies, so the parent's flag already belongs to this step. A
        // body whose parent was written has been carried along and must be put back at its
        // simulated pose, even if it did not move itself.
        const bool dragged = body->_parentBody && body->_parentBody->_writtenThisStep;
        const bool turned = angle != body->_frame.Angle;
        // The exact comparison works because _frame holds the values last exchanged with Box2D. A
        // body at rest is skipped, and its transform is not touched.
        if (!dragged && !turned && p.x == body->_frame.Position.x && p.y == body->_frame.Position.y) continue;
        Transform& t = body->GetTransform();
        // The simulation knows only the plane, so z is kept from the transform.
        const glm::vec3 position(p.x, p.y, t.Position().z);
        if (turned || dragged)
            t.SetPositionAndRotation(position, body->_frame.RotationWith(angle));
        else
            t.SetPosition(position);
        body->_frame.Position = {p.x, p.y};
        body->_frame.Angle = angle;
        body->_writtenThisStep = true;
    }
    // Records the versions after all writes, so that the next SyncTransforms does not take them
    // for writes by code. Otherwise each written body would be sent back to Box2D and woken.
    for (RigidBody* body : _bodies)
        if (body->_writtenThisStep) body->_syncedVersion = body->GetTransform().PoseVersion();
}

// Walks up the whole hierarchy, counting the objects that hold a body of this world; the nearest
// becomes _parentBody. For bodies A above B above C, the depths are 0, 1 and 2, and C's parent is
// B. A parent is always less deep than its child, so sorting by depth puts it first.
void PhysicsWorld::UpdateWriteOrder() {
    _orderDirty = false;
    for (RigidBody* body : _bodies) {
        body->_parentBody = nullptr;
        body->_depth = 0;
        for (Transform* t = body->GetTransform().Parent(); t; t = t->Parent()) {
            for (const auto& component : t->GetGameObject().Components()) {
                auto* above = dynamic_cast<RigidBody*>(component.get());
                if (!above || above->_world != this) continue;
                if (!body->_parentBody) body->_parentBody = above;
                ++body->_depth;
                break;
            }
        }
    }
    std::stable_sort(_bodies.begin(), _bodies.end(),
                     [](const RigidBody* a, const RigidBody* b) { return a->_depth < b->_depth; });
}

}  // namespace engine
