#pragma once
// SpikeBed: the look of a bed of needles, a row of spikes of one size
// however wide the bed is stretched. A stage widens a needle bed by its x
// scale; stretching its spikes with it would make a picket fence or a
// tombstone. At creation this component lays the renderer's spikes out
// again: as many as fit the bed's world width at `_spacing`, each
// `_spikeWidth` wide and `_spikeHeight` tall in world units, standing on the
// base plate (the renderer's part 0, which stretches with the bed). The
// collider is left as authored. Only the drawing changes.
//
//   { "type": "SpikeBed", "fields": { "_spacing": 0.14, "_spikeHeight": 0.28 } }

#include "engine/core/Component.h"

namespace zorvell {

class SpikeBed final : public engine::Component {
    ENGINE_COMPONENT(SpikeBed)
public:
    SpikeBed() = default;

    /// World units between the centres of neighbouring spikes.
    float Spacing() const { return _spacing; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_spacing", _spacing);
        v.Field("_spikeWidth", _spikeWidth);
        v.Field("_spikeHeight", _spikeHeight);
        v.Field("_baseHeight", _baseHeight);
        v.Field("_material", _material);
    }

    /// Lays the spikes out for the bed's present world scale.
    void Layout();

protected:
    void Awake() override { Layout(); }

private:
    float _spacing = 0.14f;
    float _spikeWidth = 0.11f;
    float _spikeHeight = 0.26f;
    /// Top of the base plate above the bed's origin, world units.
    float _baseHeight = 0.06f;
    /// Material slot of the spikes.
    int _material = 0;
};

}  // namespace zorvell
