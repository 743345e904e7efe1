#pragma once
// A body that physics moves: dynamic (gravity, contacts, joints) or kinematic
// (moved only by code or by a velocity set on it). Its colliders are the
// colliders on its object and on children that have no body of their own.
//
// Poses stay in the Transform: write the transform to move a body (it is
// moved before the next step and woken), read it to see where physics put it.
//
//   auto& rb = character.AddComponent<RigidBody>();
//   rb.SetFreezeRotation(true);
//   rb.SetVelocity({0.0f, 10.0f, 0.0f});   // a spring's launch

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BodyFrame.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

class RigidBody final : public Component {
    ENGINE_COMPONENT(RigidBody)
public:
    /// Default of MaxDepenetrationVelocity: no limit.
    static constexpr float UNLIMITED_DEPENETRATION = 1e32f;

    RigidBody() = default;
    ~RigidBody() override;

    /// Kinematic bodies ignore gravity and contacts and move only when code
    /// writes their pose or gives them a velocity. Becoming kinematic stops the body.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    /// Mass in kilograms (spread over the non-trigger colliders by area).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Multiplies gravity (−9.81 units/s² on y) for this body; 0 floats.
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// When true the body never turns about z.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    /// Largest speed, units per second, at which overlap with other bodies is
    /// pushed out. Box2D separates overlaps by moving positions, so the limit
    /// caps that correction per step (speed × 0.02 s); velocities are untouched.
    float MaxDepenetrationVelocity() const { return _maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float speed);
    /// Velocity damping per second (linear and angular).
    float LinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);

    /// World velocity, units per second; z is always 0 (bodies move in x-y).
    glm::vec3 Velocity() const;
    /// Sets the velocity (z is dropped) and wakes the body.
    void SetVelocity(const glm::vec3& velocity);
    /// Turning speed about world z, degrees per second (counter-clockwise
    /// positive); always 0 while FreezeRotation is set.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// True while the body rests and is not simulated.
    bool IsSleeping() const;
    void WakeUp();
    /// True while the body is in a physics world (active, enabled, in a scene).
    bool IsInWorld() const { return _body != nullptr; }

    void VisitFields(FieldVisitor& v) override {
        v.Field("isKinematic", _isKinematic);
        v.Field("mass", _mass);
        v.Field("gravityScale", _gravityScale);
        v.Field("freezeRotation", _freezeRotation);
        v.Field("maxDepenetrationVelocity", _maxDepenetrationVelocity);
        v.Field("linearDamping", _linearDamping);
        v.Field("angularDamping", _angularDamping);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool _isKinematic = false;
    float _mass = 1.0f;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    float _maxDepenetrationVelocity = UNLIMITED_DEPENETRATION;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.05f;
    // Kept while out of the world, applied on entering it.
    glm::vec2 _velocity{0.0f};
    float _angularVelocity = 0.0f;

    // Managed by PhysicsWorld.
    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    BodyFrame _frame;                   // swing of the last sync
    glm::vec3 _builtScale{1.0f};        // lossy scale the shapes were built for
    std::uint64_t _syncedVersion = 0;   // Transform::PoseVersion after the last sync or write-back
    std::vector<Collider*> _colliders;  // attached colliders
    RigidBody* _parentBody = nullptr;   // nearest body above, for write-back order
    int _depth = 0;
    bool _writtenThisStep = false;
    bool _massDirty = false;
};

}  // namespace engine
