#include "game/cutting/HingePins.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace zorvell {

void HingePins::Awake() {
    if (_baseParts >= 0) return;  // a copy: the original counted them
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>())
        _baseParts = static_cast<int>(renderer->parts.size());
    Refresh();
}

int HingePins::PinCount() const {
    const auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || _baseParts < 0) return 0;
    return std::max(0, static_cast<int>(renderer->parts.size()) - _baseParts);
}

void HingePins::Refresh() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || _baseParts < 0 || static_cast<int>(renderer->parts.size()) < _baseParts) return;
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    if (!(scale.x > 1e-5f && scale.y > 1e-5f && scale.z > 1e-5f)) return;

    std::vector<engine::MeshPart> pins;
    for (const engine::HingeJoint* joint : GetGameObject().GetComponents<engine::HingeJoint>()) {
        if (!joint->Enabled()) continue;
        // A cylinder turned to lie along z; its part scale is divided by the
        // board's so the pin keeps its world size (the quarter turn maps the
        // axes onto one another, so nothing shears).
        engine::MeshPart pin;
        pin.shape = engine::MeshShape::Cylinder;
        pin.material = _material;
        pin.rotation = {90.0f, 0.0f, 0.0f};
        pin.position = {joint->Anchor().x, joint->Anchor().y, _frontZ / scale.z};
        pin.scale = {2.0f * _radius / scale.x, 0.5f * _thickness / scale.z, 2.0f * _radius / scale.y};
        pins.push_back(pin);
    }
    auto& parts = renderer->parts;
    const bool same = static_cast<int>(parts.size()) == _baseParts + static_cast<int>(pins.size()) &&
                      std::equal(pins.begin(), pins.end(), parts.begin() + _baseParts);
    if (same) return;  // unchanged: the drawn parts stay as they are
    parts.resize(static_cast<std::size_t>(_baseParts));
    parts.insert(parts.end(), pins.begin(), pins.end());
}

}  // namespace zorvell
