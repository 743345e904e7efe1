#pragma once
// Contact events. A component receives them by also deriving from
// CollisionHandler; the physics step calls it after the world step, for
// contacts that began during the step:
//
//   class Bomb : public Component, public CollisionHandler {
//       void OnTriggerEnter(Collider& other) override { ... }
//       void OnCollisionEnter(const Collision& collision) override { ... }
//   };
//
// Each event reaches both colliders' sides: the components of the collider's
// object and, when different, of its rigid body's object. Only components
// that have started and are active and enabled are called. Every event of a
// step is delivered even when a handler disables a collider on the way; an
// event whose other collider has been destroyed is dropped.

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

/// One point of a contact, world space.
struct ContactPoint {
    /// Where the shapes touch; z is the receiving collider's world z.
    glm::vec3 Point{0.0f};
    /// Unit normal pointing from the other collider into the receiver.
    glm::vec3 Normal{0.0f};
    /// Distance between the shapes at the point, negative when overlapping.
    float Separation = 0.0f;
};

/// A collision as the receiver sees it.
struct Collision {
    /// The receiver's own collider.
    Collider* ThisCollider = nullptr;
    /// The collider it met, that collider's object and rigid body (or null).
    Collider* Other = nullptr;
    GameObject* OtherObject = nullptr;
    RigidBody* OtherBody = nullptr;
    /// One or two points.
    std::vector<ContactPoint> Contacts;
    /// Receiver's velocity minus the other's when the contact began, units per second.
    glm::vec3 RelativeVelocity{0.0f};
};

/// Interface of components that react to contacts.
class CollisionHandler {
public:
    virtual ~CollisionHandler() = default;
    /// Two solid colliders began to touch.
    virtual void OnCollisionEnter(const Collision&) {}
    /// A trigger volume and another collider began to overlap (called on both sides).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
};

}  // namespace engine
