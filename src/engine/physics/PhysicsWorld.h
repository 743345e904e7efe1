#pragma once
// One Box2D world per scene (a Scene extension): bodies, colliders and hinges
// of the scene's objects enter it from their activation hooks and leave it
// from their deactivation hooks, at once.
//
// Each step (PhysicsSystem calls Step every 0.02 s):
//   1. sync: colliders waiting for a body are attached, poses written by code
//      move their bodies (and wake them), changes of scale or of the rotation
//      off the plane rebuild shapes and joints, layer changes refilter;
//   2. b2World::Step with fixed iteration counts; contacts are only recorded;
//   3. the depenetration limit of each body is applied;
//   4. world poses are written back to the transforms, parents first, so a
//      parent's write never drags a child body;
//   5. the engine's own overlap pass for trigger pairs Box2D does not make;
//   6. ignored pairs whose shapes no longer overlap collide again from the
//      next step on (IgnoreUntilApart);
//   7. the step's contact and trigger entries are delivered (CollisionHandler.h).
// Game code never runs inside b2World::Step, so everything it does changes the
// world directly.
//
//   PhysicsWorld* world = PhysicsWorld::Of(gameObject);
//   if (auto hit = world->Raycast(origin, direction, 30.0f, mask)) ...
//
// Sources, one per section below: PhysicsWorld.cpp (the world and the step),
// PhysicsWorldBodies.cpp, PhysicsWorldColliders.cpp, PhysicsWorldHinges.cpp,
// PhysicsWorldQueries.cpp (ray casts and outlines). Game code includes
// Physics.h, which keeps Box2D out of its headers.

#include <box2d/b2_world.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/ColliderOutline.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class HingeJoint;
class RigidBody;
class Scene;
class Transform;

class PhysicsWorld {
public:
    /// Gravity on y, units per second squared.
    static constexpr float GRAVITY = -9.81f;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    /// Longest ray cast, world units (Box2D needs a finite segment).
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;

    /// Made by Scene::Extension; takes the running PhysicsSystem's settings.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the object's scene (made on first use); null for templates.
    static PhysicsWorld* Of(const GameObject& object);

    Scene& GetScene() const { return _scene; }
    const PhysicsSettings& Settings() const { return _settings; }
    /// Replaces the settings; every shape is refiltered.
    void SetSettings(const PhysicsSettings& settings);

    /// One physics step of `dt` seconds (see the order above).
    void Step(float dt);
    /// Step 1 alone: brings the world up to date with the transforms. Ray
    /// casts and outlines do it first; game code rarely needs to.
    void SyncTransforms();

    /// Closest hit of a ray. `direction` need not be unit length; its z is
    /// dropped, so the reach in the plane is `maxDistance` times the length of
    /// the unit direction's x-y part, and a direction along z hits nothing. A
    /// collider hit counts when its object's layer is in `layerMask`.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask,
                                      QueryTriggers triggers = QueryTriggers::UseSettings);

    /// Keeps `a` and `b` (both in this world) from colliding with each other
    /// until none of the shapes of one overlaps one of the other (their skins
    /// included), checked after every step; from the next step on they
    /// collide as usual. For the two pieces of a cut, which start with their
    /// cut faces touching. A collider that leaves the world drops its pairs.
    void IgnoreUntilApart(Collider& a, Collider& b);
    /// `to` also ignores, until apart, every collider that `from` ignores now.
    void InheritIgnoredPairs(const Collider& from, Collider& to);
    /// True while `a` and `b` are kept from colliding by IgnoreUntilApart.
    bool IsIgnoring(const Collider& a, const Collider& b) const { return _tracker.IsIgnored(a, b); }

    /// World-space outlines of every collider's shapes, for debug drawing.
    std::vector<ColliderOutline> Outlines();

    /// The Box2D world, for diagnostics and benchmarks (its profile); do not
    /// create or destroy anything in it.
    b2World& Box2DWorld() { return _world; }

private:
    friend class RigidBody;
    friend class Collider;
    friend class HingeJoint;

    // Bodies.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void ApplyBodySettings(RigidBody& body);
    void ApplyMass(RigidBody& body);
    void SyncBody(RigidBody& body, std::uint64_t version);
    void UpdateWriteOrder();

    // Colliders.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Rebuilds the collider's shapes in place (its pairs stay).
    void RebuildCollider(Collider& collider);
    /// Takes the collider out and in again (new trigger flag: its pairs start over).
    void ReenterCollider(Collider& collider);
    void UpdateMaterial(Collider& collider);
    void AttachPending();
    /// The nearest body in this world on the collider's object or above it.
    RigidBody* NearestBody(const Collider& collider) const;
    void Attach(Collider& collider, RigidBody* body);
    void Detach(Collider& collider);
    void BuildFixtures(Collider& collider);
    void WakeBodiesTouching(const Collider& collider);
    void DestroyFixtures(Collider& collider);
    void SyncCollider(Collider& collider);

    // Hinges.
    void AddHinge(HingeJoint& hinge);
    void RemoveHinge(HingeJoint& hinge);
    void RebuildHinge(HingeJoint& hinge);
    void RebuildHingesOf(const RigidBody& body);
    void BuildHinge(HingeJoint& hinge);
    void DestroyHinge(HingeJoint& hinge);
    void BuildPendingHinges();

    void WriteBack();
    /// Lets the ignored pairs whose shapes have stopped overlapping collide again.
    void ReleaseApartPairs();
    /// Refilter of every fixture of the collider: contacts are re-judged and new pairs found.
    static void Refilter(Collider& collider);
    void LimitDepenetration(float dt);

    Scene& _scene;
    PhysicsSettings _settings;
    ContactTracker _tracker;
    b2World _world;
    b2Body* _ground = nullptr;  // the world end of hinges without a connected body

    std::vector<RigidBody*> _bodies;  // in write-back order when !_orderDirty
    std::vector<Collider*> _colliders;
    std::vector<HingeJoint*> _hinges;
    std::vector<Collider*> _pending;
    std::vector<RigidBody*> _massDirty;
    std::uint32_t _nextColliderId = 1;
    bool _orderDirty = false;
    bool _hingesDirty = false;

    struct DepenetrationStart {
        RigidBody* Body;
        b2Vec2 Center;
    };
    std::vector<DepenetrationStart> _depenetration;
};

}  // namespace engine
