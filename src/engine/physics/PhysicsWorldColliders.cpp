// Colliders of PhysicsWorld: attaching to the nearest body, fixtures, rebuilds, pose sync.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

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

// Walks from the collider's own object up through its parents and returns the first RigidBody that
// belongs to this world. A body on the same object is therefore found before one on a parent. Null
// means the collider stands alone, and Attach then gives it a Box2D body of its own.
RigidBody* PhysicsWorld::NearestBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->_world == this)
                return body;
    return nullptr;
}

// Registers the collider but builds nothing yet: its fixtures come with AttachPending, which looks
// up the nearest body at that time. _index is the slot in _colliders, so that RemoveCollider needs
// no search.
void PhysicsWorld::AddCollider(Collider& collider) {
    assert(!collider._world);
    collider._world = this;
    collider._id = _nextColliderId++;
    collider._index = _colliders.size();
    _colliders.push_back(&collider);
    collider._pending = true;
    _pending.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    assert(collider._world == this);
    Detach(collider);
    if (collider._pending) {
        std::erase(_pending, &collider);
        collider._pending = false;
    }
    _tracker.Forget(collider);
    // Swap with the last entry: removing slot 1 of 4 moves slot 3 into slot 1 and corrects its
    // _index. The last collider is simply written onto itself. The order of _colliders is not
    // kept.
    Collider* last = _colliders.back();
    _colliders[collider._index] = last;
    last->_index = collider._index;
    _colliders.pop_back();
    collider._world = nullptr;
}

void PhysicsWorld::ReenterCollider(Collider& collider) {
    RemoveCollider(collider);
    AddCollider(collider);
}

void PhysicsWorld::AttachPending() {
    if (_pending.empty()) return;
    // Swapped out first, so that a collider queued during the loop lands in the emptied _pending
    // and waits for the next call instead of growing the vector being walked.
    std::vector<Collider*> pending;
    pending.swap(_pending);
    for (Collider* collider : pending) {
        if (!collider->_pending) continue;
        collider->_pending = false;
        Attach(*collider, NearestBody(*collider));
    }
}

// Joins `body` or, when it is null, creates a static Box2D body at the collider's own pose. The
// collider must not be attached already, since nothing here releases an earlier body; SyncCollider
// calls Detach first.
void PhysicsWorld::Attach(Collider& collider, RigidBody* body) {
    Transform& t = collider.GetTransform();
    collider._layer = collider.GetGameObject().Layer();
    if (body) {
        collider._body = body;
        body->_colliders.push_back(&collider);
        collider._syncedVersion = RelativeVersion(collider, *body);
    } else {
        collider._ownFrame = BodyFrame::FromPose(t.Position(), t.Rotation());
        collider._ownScale = t.LossyScale();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(collider._ownFrame.Position);
        def.angle = collider._ownFrame.Angle;
        collider._ownBody = _world.CreateBody(&def);
        collider._syncedVersion = t.PoseVersion();
    }
    BuildFixtures(collider);
}

void PhysicsWorld::Detach(Collider& collider) {
    // Must come before DestroyBody, which frees the body's fixtures and would leave _fixtures
    // dangling.
    DestroyFixtures(collider);
    if (collider._ownBody) {
        _world.DestroyBody(collider._ownBody);
        collider._ownBody = nullptr;
    }
    if (RigidBody* body = collider._body) {
        std::erase(body->_colliders, &collider);
        // The flag keeps a body from being listed twice when several of its colliders change
        // before the list is worked off.
        if (!body->_massDirty) {
            body->_massDirty = true;
            _massDirty.push_back(body);
        }
        collider._body = nullptr;
    }
}

void PhysicsWorld::BuildFixtures(Collider& collider) {
    b2Body* target = collider._body ? collider._body->_body : collider._ownBody;
    if (!target) return;
    // Shapes are laid out in the frame of the carrying body as its Transform stands now, with the
    // stored swing, so a child collider's offset ends up in its fixtures.
    const BodyFrame frame = collider._body
                                ? CurrentFrame(collider._body->GetTransform(), collider._body->_frame.Swing)
                                : CurrentFrame(collider.GetTransform(), collider._ownFrame.Swing);
    std::vector<PlanarShape> shapes;
    collider.BuildShapes(IntoFrame(frame, collider.GetTransform()), shapes);
    for (const PlanarShape& shape : shapes) {
        b2FixtureDef def;
        def.friction = collider._friction;
        def.restitution = collider._bounciness;
        def.isSensor = collider._isTrigger;
        // With zero density a fixture adds no mass; the body is queued on _massDirty below
        // instead.
        def.density = 0.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        if (shape.ShapeKind == PlanarShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = ToB2(shape.Center);
            circle.m_radius = shape.Radius;
            def.shape = &circle;
            collider._fixtures.push_back(target->CreateFixture(&def));
        } else {
            // Room for 8 corners, the most AddConvexPolygon lets through. CreateFixture clones the
            // shape, so these locals may go out of scope.
            b2Vec2 vertices[b2_maxPolygonVertices];
            const int count = static_cast<int>(shape.Vertices.size());
            for (int i = 0; i < count; ++i) vertices[i] = ToB2(shape.Vertices[static_cast<std::size_t>(i)]);
            b2PolygonShape polygon;
            polygon.Set(vertices, count);
            def.shape = &polygon;
            collider._fixtures.push_back(target->CreateFixture(&def));
        }
    }
    target->SetAwake(true);
    WakeBodiesTouching(collider);
    if (RigidBody* body = collider._body; body && !body->_massDirty) {
        body->_massDirty = true;
        _massDirty.push_back(body);
    }
}

void PhysicsWorld::WakeBodiesTouching(const Collider& collider) {
    // Box2D makes no contact between a sleeping body and a new static or
    // kinematic shape: wake what the new shape overlaps so it is seen.
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixture->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* fixture : collider._fixtures) {
        // Fixtures of a disabled body have no broad-phase proxy, so there is no AABB to ask for.
        if (!fixture->GetBody()->IsEnabled()) continue;
        _world.QueryAABB(&waker, fixture->GetAABB(0));
    }
}

void PhysicsWorld::DestroyFixtures(Collider& collider) {
    for (b2Fixture* fixture : collider._fixtures) fixture->GetBody()->DestroyFixture(fixture);
    collider._fixtures.clear();
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (collider._pending) return;
    DestroyFixtures(collider);
    BuildFixtures(collider);
    if (collider._body) collider._syncedVersion = RelativeVersion(collider, *collider._body);
}

// Changes the fixtures in place, so their contacts survive, unlike with RebuildCollider.
void PhysicsWorld::UpdateMaterial(Collider& collider) {
    for (b2Fixture* fixture : collider._fixtures) {
        fixture->SetFriction(collider._friction);
        fixture->SetRestitution(collider._bounciness);
    }
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    if (collider._pending) return;
    const int layer = collider.GetGameObject().Layer();
    if (layer != collider._layer) {
        collider._layer = layer;
        // Existing contacts keep their earlier filter decision until Refilter flags them to be
        // judged again.
        for (b2Fixture* fixture : collider._fixtures) fixture->Refilter();
    }
    Transform& t = collider.GetTransform();
    if (b2Body* own = collider._ownBody) {
        const std::uint64_t version = t.PoseVersion();
        if (version == collider._syncedVersion) return;
        if (RigidBody* body = NearestBody(collider)) {  // moved under a body
            Detach(collider);
            Attach(collider, body);
            return;
        }
        // Moved by code: from now on a kinematic body carries it.
        const BodyFrame frame = CurrentFrame(t, collider._ownFrame.Swing);
        const glm::vec3 scale = t.LossyScale();
        // Scale and swing are baked into the fixtures, so a change of either needs new ones. A
        // move or turn within the plane needs only SetTransform.
        const bool reshape = scale != collider._ownScale || frame.Swing != collider._ownFrame.Swing;
        // Taken before SetTransform overwrites it: the sweep below needs the pose the move started
        // from.
        const b2Transform from = own->GetTransform();
        if (own->GetType() == b2_staticBody) own->SetType(b2_kinematicBody);
        // Stored before RebuildCollider runs, because BuildFixtures reads the swing from
        // _ownFrame.
        collider._ownFrame = frame;
        collider._ownScale = scale;
        collider._syncedVersion = version;
        own->SetTransform(ToB2(frame.Position), frame.Angle);
        own->SetAwake(true);
        if (reshape) RebuildCollider(collider);
        TriggerScanner::Sweep(_world, *own, from, _tracker);
        return;
    }
    RigidBody* body = collider._body;
    // A collider on the body's own object shares its Transform, so it has no relative pose that
    // could change.
    if (!body || &body->GetGameObject() == &collider.GetGameObject()) return;
    // A child collider: its pose relative to the body, or its body, changed.
    const bool below = t.IsChildOf(body->GetTransform());
    // The difference stays the same while both versions rise together: 12 and 5 give 7, and so do
    // 13 and 6. A collider moved alone gives 8 and goes on to the rebuild. One no longer below the
    // body goes on whatever its versions say.
    if (below && RelativeVersion(collider, *body) == collider._syncedVersion) return;
    RigidBody* nearest = NearestBody(collider);
    if (nearest != body) {
        Detach(collider);
        Attach(collider, nearest);
    } else {
        RebuildCollider(collider);
    }
}

}  // namespace engine
