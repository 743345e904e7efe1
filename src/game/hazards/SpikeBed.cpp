#include "game/hazards/SpikeBed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace zorvell {

void SpikeBed::Layout() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || renderer->parts.empty()) {
        engine::Log::Warning("SpikeBed on " + GetGameObject().Name() + ": no MeshRenderer with a base part");
        return;
    }
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    if (!(scale.x > 1e-4f && scale.y > 1e-4f && scale.z > 1e-4f) || !(_spacing > 1e-3f)) return;
    const float width = scale.x;  // the bed is one unit wide before scaling
    const int count = std::max(1, static_cast<int>(std::floor(width / _spacing)));
    // Spikes sit in the bed's scaled space: undo the scale so each keeps its
    // own size in world units. A cone is one unit across and two tall.
    const glm::vec3 spikeScale{_spikeWidth / scale.x, 0.5f * _spikeHeight / scale.y, _spikeWidth / scale.z};
    renderer->parts.resize(1);
    for (int i = 0; i < count; ++i) {
        engine::MeshPart spike;
        spike.shape = engine::MeshShape::Cone;
        spike.material = _material;
        const float x =
            (static_cast<float>(i) + 0.5f) * _spacing - 0.5f * static_cast<float>(count) * _spacing;
        spike.position = {x / scale.x, (_baseHeight + 0.5f * _spikeHeight) / scale.y, 0.0f};
        spike.scale = spikeScale;
        renderer->parts.push_back(spike);
    }
}

}  // namespace zorvell
