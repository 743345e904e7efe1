/*
 * Stores a pose relative to the parent and derives world values by walking up the parent links on
 * each query, so no world value is cached or can go stale. World setters convert into the parent's
 * space and end in the local setters, which stamp the change through Touch. SetParent also moves
 * the owning pointer of the object between its parent's list and the scene roots, then updates
 * scene, pose and activation in that order.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Brings an angle into [0, 360): -90 becomes 270 and 720 becomes 0.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Many angle triples describe one rotation, so the result may differ from what was set. The x
// angle is extracted between -90 and 90 before wrapping: (100, 0, 0) reads back as about (80, 180,
// 180).
glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; extract in that order.
    const glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(m, y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    Touch();
}

// Normalizing here keeps rounding errors from building up when Rotate multiplies onto the stored
// value again and again.
void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    Touch();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// Scale acts first, then rotation, then translation, and the parent's matrix goes on the left.
// Unlike LossyScale, this keeps the skew of a rotated child under an uneven scale.
glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

// Needs a non-zero scale on each axis up the chain, since a flattened matrix has no inverse.
// InverseTransformPoint handles that case separately.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

// Starts at the parent because this transform's own rotation and scale do not move its origin.
glm::vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

// Solves parent * local = world for the local rotation, hence the inverse on the left.
void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

// Leaves the rotation alone when the target is practically at this position, as there is no
// direction to normalize.
void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - Position();
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 upHint = up;
    // A hint parallel to the view direction gives no sideways axis. With the default up this
    // happens when looking straight up or down, and +z then takes its place.
    if (glm::length(glm::cross(forward, upHint)) < 1e-6f) upHint = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(forward, upHint));
}

// Multiplying on the right turns about the transform's own axes; on the left it would turn about
// the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    SetLocalRotation(_localRotation * EulerToQuat(eulerDegrees));
}

// With position x = 10, scale 2 and no rotation, local x = 3 becomes 16 in the parent's space,
// which the parent then maps onwards.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: the parents' poses first, then this translation,
// rotation and scale.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // A zero scale flattens its axis, so the original coordinate is lost; 0 stands for it instead
    // of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

// World pose and active state must be read before the links change, because both depend on the old
// parents.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so parenting a transform to itself is refused too.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle; refuse quietly
    GameObject& self = GetGameObject();
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    // Take ownership out of the old owner (parent object or scene roots).
    std::unique_ptr<GameObject> owned;
    // The _children list only points; _ownedChildren and the scene's _roots own. Holding the
    // object in `owned` keeps it alive between leaving one list and entering the next.
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto& owners = _parent->GetGameObject()._ownedChildren;
        auto it = std::find_if(owners.begin(), owners.end(), [&](auto& o) { return o.get() == &self; });
        if (it != owners.end()) {
            owned = std::move(*it);
            owners.erase(it);
        }
    } else if (self._scene) {
        auto& roots = self._scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& o) { return o.get() == &self; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }

    Scene* scene = self._scene;
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        if (owned) parent->GetGameObject()._ownedChildren.push_back(std::move(owned));
        scene = parent->GetGameObject()._scene;
    } else if (scene && owned) {
        scene->_roots.push_back(std::move(owned));
    }
    // Each object stores its own scene pointer, so the objects below this one need the new value
    // as well.
    self.VisitTree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o)._scene = scene;
        return true;
    });

    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        _localRotation =
            parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation;
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // A zero parent scale cannot be divided out, so the world scale is stored as it is. World
        // scale 2 under a parent of 4 gives 0.5; under 0 it stays 2.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed even when the local pose is kept, since the world pose may have changed with the
    // parent.
    Touch();

    // Comes last so that activation finds links, scene and pose settled, and runs only if the move
    // changed the effective active state.
    const bool isActive = self.ActiveInHierarchy();
    if (Engine* engine = Engine::TryCurrent(); engine && self._scene && wasActive != isActive) {
        if (isActive)
            engine->ActivateTree(self);
        else
            engine->DeactivateTree(self);
    }
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->GetGameObject().Name() == name) return child;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

namespace {
// One clock serves all transforms. With separate counters, a parent going from 3 to 4 would be
// hidden by a child already at 7; a shared clock gives the parent a stamp above 7.
std::uint64_t g_poseClock = 0;  // main thread only
}  // namespace

void Transform::Touch() {
    _version = ++g_poseClock;
}

std::uint64_t Transform::PoseVersion() const {
    std::uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->_parent) newest = std::max(newest, t->_version);
    return newest;
}

}  // namespace engine
