#pragma once
// Base of the box, sphere and capsule colliders. A collider joins the nearest
// rigid body on its object or above it; without one it is static (and
// becomes kinematic once code moves it). A trigger makes no contacts, only
// trigger events, and ray casts skip it unless the settings say otherwise.
//
// The 2D shape is the 3D shape under the object's full rotation and scale,
// seen along z. A shape thinner than MIN_SHAPE_EXTENT (a board cut at one of
// its ends) has no physical shape at all: it keeps its object and layer but
// collides with nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BodyFrame.h"
#include "engine/physics/PlanarShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;

    /// Trigger volumes report entries and make no contacts.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// Friction coefficient (mixed with the other collider's by geometric mean).
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    /// The rigid body this collider is part of (on its object or above), or null.
    RigidBody* AttachedRigidBody() const;
    /// True while the collider is in a physics world with a shape that collides.
    bool HasShape() const { return !_fixtures.empty(); }
    /// True while the collider is in a physics world (even without a shape).
    bool IsInWorld() const { return _world != nullptr; }
    /// Axis-aligned bounds in the world's x-y plane of the shape as authored
    /// (the object's current world pose, rotation and scale), in world units;
    /// false when the shape is too thin to have one. Works out of physics too.
    bool WorldBounds(glm::vec2& min, glm::vec2& max) const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("isTrigger", _isTrigger);
        v.Field("center", _center);
        v.Field("friction", _friction);
        v.Field("bounciness", _bounciness);
    }

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;

    /// Appends the 2D shapes of this collider; `toFrame` maps the object's
    /// local space into the body's frame (z is dropped afterwards).
    virtual void BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const = 0;
    /// Call after a change of the shape's own fields (size, radius …).
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class TriggerScanner;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    float _friction = 0.6f;
    float _bounciness = 0.0f;

    // Managed by PhysicsWorld.
    PhysicsWorld* _world = nullptr;
    std::uint32_t _id = 0;       // identity in contact pairs
    std::size_t _index = 0;      // position in the world's list
    RigidBody* _body = nullptr;  // attached rigid body
    b2Body* _ownBody = nullptr;  // static or kinematic body of a collider without a rigid body
    BodyFrame _ownFrame;
    glm::vec3 _ownScale{1.0f};
    std::uint64_t _syncedVersion = 0;  // own PoseVersion (own body) or relative to the rigid body
    std::vector<b2Fixture*> _fixtures;
    int _layer = 0;         // layer the contact filter saw
    bool _pending = false;  // waiting to be attached
};

}  // namespace engine
