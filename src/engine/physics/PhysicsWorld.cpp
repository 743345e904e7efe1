#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerScanner.h"

namespace engine {

namespace {

b2Vec2 ToB2(const glm::vec2& v) { return {v.x, v.y}; }

BodyFrame CurrentFrame(const Transform& transform, const glm::quat& swing) {
    return BodyFrame::FromPose(transform.Position(), transform.Rotation(), swing);
}

/// Local space of `transform` into the 2D frame `frame`.
glm::mat4 IntoFrame(const BodyFrame& frame, const Transform& transform) {
    return glm::inverse(frame.ToWorld()) * transform.LocalToWorldMatrix();
}

glm::vec2 PointInFrame(const BodyFrame& frame, const glm::vec3& world) {
    const glm::vec4 p = glm::inverse(frame.ToWorld()) * glm::vec4(world, 1.0f);
    return {p.x, p.y};
}

std::uint64_t RelativeVersion(const Collider& collider, const RigidBody& body) {
    return collider.GetTransform().PoseVersion() - body.GetTransform().PoseVersion();
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : _scene(scene), _tracker(_settings), _world(b2Vec2(0.0f, GRAVITY)) {
    if (PhysicsSystem* system = PhysicsSystem::TryCurrent()) _settings = system->Settings();
    _world.SetContactListener(&_tracker);
    _world.SetContactFilter(&_tracker);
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

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    for (Collider* collider : _colliders)
        for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
}

// --- step -------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    SyncTransforms();

    _depenetration.clear();
    for (RigidBody* body : _bodies) {
        b2Body* b = body->_body;
        if (b->GetType() == b2_dynamicBody && b->IsAwake() &&
            body->_maxDepenetrationVelocity < RigidBody::UNLIMITED_DEPENETRATION)
            _depenetration.push_back({body, b->GetWorldCenter()});
    }

    _world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    LimitDepenetration(dt);
    WriteBack();
    _tracker.SetOverlapPairs(TriggerScanner::FindUntrackedOverlaps(_world, _tracker));
    ReleaseApartPairs();
    const std::vector<ContactEvent> events = _tracker.TakeEvents();
    _tracker.EndStep();
    ContactTracker::Deliver(events);
}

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
    _tracker.Ignore(a, b);
    // A contact the two already have is dropped at the next step.
    Refilter(a);
}

void PhysicsWorld::InheritIgnoredPairs(const Collider& from, Collider& to) {
    if (to._world != this) return;
    std::vector<Collider*> others;
    for (const auto& [x, y] : _tracker.IgnoredPairs()) {
        if (x == &from) others.push_back(y);
        else if (y == &from) others.push_back(x);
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
                for (int i = 0; i < sa->GetChildCount(); ++i)
                    for (int j = 0; j < sb->GetChildCount(); ++j)
                        if (b2TestOverlap(sa, i, sb, j, fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform()))
                            return true;
            }
        }
        return false;
    };
    std::vector<std::pair<Collider*, Collider*>> apart;
    for (const auto& [a, b] : _tracker.IgnoredPairs()) {
        // A collider without shapes yet (waiting for its body) is judged once it has them.
        if (a->_fixtures.empty() || b->_fixtures.empty()) continue;
        if (!overlapping(*a, *b)) apart.emplace_back(a, b);
    }
    for (auto [a, b] : apart) {
        _tracker.Unignore(*a, *b);
        Refilter(*a);
        Refilter(*b);
    }
}

void PhysicsWorld::LimitDepenetration(float dt) {
    // Box2D pushes overlapping bodies apart by moving their positions after
    // the velocities are solved; what moved beyond velocity × dt is that push.
    for (const DepenetrationStart& start : _depenetration) {
        b2Body* b = start.Body->_body;
        const b2Vec2 expected = start.Center + dt * b->GetLinearVelocity();
        const b2Vec2 push = b->GetWorldCenter() - expected;
        const float length = push.Length();
        const float limit = std::max(start.Body->_maxDepenetrationVelocity, 0.0f) * dt;
        if (length <= limit) continue;
        const b2Vec2 center = expected + (limit / length) * push;
        b->SetTransform(b->GetPosition() + (center - b->GetWorldCenter()), b->GetAngle());
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* body : _bodies) {
        body->_writtenThisStep = false;
        const b2Vec2 p = body->_body->GetPosition();
        const float angle = body->_body->GetAngle();
        const bool dragged = body->_parentBody && body->_parentBody->_writtenThisStep;
        const bool turned = angle != body->_frame.Angle;
        if (!dragged && !turned && p.x == body->_frame.Position.x && p.y == body->_frame.Position.y) continue;
        Transform& t = body->GetTransform();
        const glm::vec3 position(p.x, p.y, t.Position().z);
        if (turned || dragged) t.SetPositionAndRotation(position, body->_frame.RotationWith(angle));
        else t.SetPosition(position);
        body->_frame.Position = {p.x, p.y};
        body->_frame.Angle = angle;
        body->_writtenThisStep = true;
    }
    for (RigidBody* body : _bodies)
        if (body->_writtenThisStep) body->_syncedVersion = body->GetTransform().PoseVersion();
}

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

// --- bodies -----------------------------------------------------------------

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
    def.angularVelocity = body._freezeRotation ? 0.0f : glm::radians(body._angularVelocity);
    def.linearDamping = body._linearDamping;
    def.angularDamping = body._angularDamping;
    def.fixedRotation = body._freezeRotation;
    def.gravityScale = body._gravityScale;
    body._body = _world.CreateBody(&def);
    body._world = this;
    body._syncedVersion = t.PoseVersion();
    _bodies.push_back(&body);
    _orderDirty = true;
    _hingesDirty = true;
    if (!body._massDirty) {
        body._massDirty = true;
        _massDirty.push_back(&body);
    }
    // Colliders below now belong to this body or to one nearer to them.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (collider->_world != this || collider->_pending) continue;
        Detach(*collider);
        collider->_pending = true;
        _pending.push_back(collider);
    }
}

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
    for (Collider* collider : std::vector<Collider*>(body._colliders)) {
        Detach(*collider);
        collider->_pending = true;
        _pending.push_back(collider);
    }
    std::erase(_bodies, &body);
    std::erase(_massDirty, &body);
    for (RigidBody* other : _bodies)
        if (other->_parentBody == &body) other->_parentBody = nullptr;
    body._massDirty = false;
    _world.DestroyBody(body._body);
    body._body = nullptr;
    body._world = nullptr;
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
        f->GetShape()->ComputeMass(&unit, 1.0f);
        area += unit.mass;
    }
    const float mass = std::max(body._mass, 1e-6f);
    const float density = area > 0.0f ? mass / area : 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(f->IsSensor() ? 0.0f : density);
    b->ResetMassData();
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
    const bool reshape = scale != body._builtScale || frame.Swing != body._frame.Swing;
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
    if (parent != body._parentBody) _orderDirty = true;
}

// --- colliders --------------------------------------------------------------

RigidBody* PhysicsWorld::NearestBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->_world == this) return body;
    return nullptr;
}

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
    std::vector<Collider*> pending;
    pending.swap(_pending);
    for (Collider* collider : pending) {
        if (!collider->_pending) continue;
        collider->_pending = false;
        Attach(*collider, NearestBody(*collider));
    }
}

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
    DestroyFixtures(collider);
    if (collider._ownBody) {
        _world.DestroyBody(collider._ownBody);
        collider._ownBody = nullptr;
    }
    if (RigidBody* body = collider._body) {
        std::erase(body->_colliders, &collider);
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
    const BodyFrame frame = collider._body ? CurrentFrame(collider._body->GetTransform(), collider._body->_frame.Swing)
                                           : CurrentFrame(collider.GetTransform(), collider._ownFrame.Swing);
    std::vector<PlanarShape> shapes;
    collider.BuildShapes(IntoFrame(frame, collider.GetTransform()), shapes);
    for (const PlanarShape& shape : shapes) {
        b2FixtureDef def;
        def.friction = collider._friction;
        def.restitution = collider._bounciness;
        def.isSensor = collider._isTrigger;
        def.density = 0.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        if (shape.ShapeKind == PlanarShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = ToB2(shape.Center);
            circle.m_radius = shape.Radius;
            def.shape = &circle;
            collider._fixtures.push_back(target->CreateFixture(&def));
        } else {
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
        const bool reshape = scale != collider._ownScale || frame.Swing != collider._ownFrame.Swing;
        const b2Transform from = own->GetTransform();
        if (own->GetType() == b2_staticBody) own->SetType(b2_kinematicBody);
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
    if (!body || &body->GetGameObject() == &collider.GetGameObject()) return;
    // A child collider: its pose relative to the body, or its body, changed.
    const bool below = t.IsChildOf(body->GetTransform());
    if (below && RelativeVersion(collider, *body) == collider._syncedVersion) return;
    RigidBody* nearest = NearestBody(collider);
    if (nearest != body) {
        Detach(collider);
        Attach(collider, nearest);
    } else {
        RebuildCollider(collider);
    }
}

// --- hinges -----------------------------------------------------------------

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
    HingeJoint* last = _hinges.back();
    _hinges[hinge._index] = last;
    last->_index = hinge._index;
    _hinges.pop_back();
    hinge._world = nullptr;
}

void PhysicsWorld::DestroyHinge(HingeJoint& hinge) {
    if (!hinge._joint) return;
    _world.DestroyJoint(hinge._joint);
    hinge._joint = nullptr;
}

void PhysicsWorld::RebuildHinge(HingeJoint& hinge) {
    DestroyHinge(hinge);
    BuildHinge(hinge);
    if (!hinge._joint) _hingesDirty = true;
}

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
    hinge._lostConnection.reset();
    if (other && other->_world != this) return;  // waits for the connected body
    if (other == own) {
        if (!hinge._reportedSelfConnection)
            Log::Error("hinge on '{}' is connected to its own body; it holds nothing", hinge.GetGameObject().Name());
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
    def.referenceAngle = frameB.Angle - frameA.Angle;
    def.collideConnected = hinge._enableCollision;
    hinge._joint = _world.CreateJoint(&def);
}

}  // namespace engine
