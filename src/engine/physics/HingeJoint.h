#pragma once
// A hinge (revolute joint about world z) between the rigid body on this
// object and a connected body, or the world when none is set.
//
// `Anchor` is in the object's local space (scaled by its transform). The
// other end of the joint, the connection, is computed from the anchor when
// the hinge enters the world and each time the anchor is assigned (also with
// its own value: that re-anchors the hinge at the anchor's current world
// point, which is how a shortened board keeps hanging where it hung):
//
//   hinge.SetAnchor(hinge.Anchor());   // re-anchor after moving or rescaling the body
//
// A change of the body's scale rebuilds the joint but keeps its connection.

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class RigidBody;

class HingeJoint final : public Component {
    ENGINE_COMPONENT(HingeJoint)
public:
    HingeJoint() = default;
    ~HingeJoint() override;

    /// The body at the other end, or null for the world.
    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    /// Hinge point in this object's local space. Assigning it re-anchors.
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// The connection: in the connected body's local space, or a world point
    /// when connected to the world.
    const glm::vec3& ConnectedAnchor() const { return _connectedAnchor; }
    /// Sets the connection directly (turns the automatic connection off).
    void SetConnectedAnchor(const glm::vec3& anchor);
    /// When true (the default) the connection follows the anchor as above.
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    /// Whether the two connected bodies collide with each other.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    /// The anchor's world point from the current transform.
    glm::vec3 WorldAnchor() const;
    /// The connection's world point from the current transforms.
    glm::vec3 WorldConnectedAnchor() const;
    /// True while a Box2D joint holds the bodies (both bodies in the world).
    bool IsInWorld() const { return _joint != nullptr; }

    void VisitFields(FieldVisitor& v) override {
        v.Field("connectedBody", _connectedBody);
        v.Field("anchor", _anchor);
        v.Field("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
        v.Field("connectedAnchor", _connectedAnchor);
        v.Field("enableCollision", _enableCollision);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// Connection := the anchor's current world point, in the connected body's space.
    void ComputeConnection();
    /// Rebuilds the Box2D joint when in the world.
    void Changed();

    Ref<RigidBody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    bool _autoConfigureConnectedAnchor = true;
    glm::vec3 _connectedAnchor{0.0f};
    bool _enableCollision = false;

    // Managed by PhysicsWorld.
    PhysicsWorld* _world = nullptr;
    b2Joint* _joint = nullptr;
    std::size_t _index = 0;
    std::optional<glm::vec3> _lostConnection;  // connection's world point when the connected body left
    bool _reportedSelfConnection = false;
};

}  // namespace engine
