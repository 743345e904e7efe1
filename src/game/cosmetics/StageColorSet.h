#pragma once
// StageColorSet: one colour theme of the levels, an authored record: the
// colour pairs of the background and of the door's three materials.
//
//   { "Background": { "Color": "#9FD8F2", "Emission": "#1E3C52" },
//     "Door": { ... }, "DoorKnob": { ... }, "DoorLine": { ... } }

#include "engine/core/FieldVisitor.h"
#include "game/cosmetics/MaterialColorSet.h"

namespace zorvell {

struct StageColorSet {
    MaterialColorSet Background;
    MaterialColorSet Door;
    MaterialColorSet DoorKnob;
    MaterialColorSet DoorLine;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("Background", Background);
        v.Field("Door", Door);
        v.Field("DoorKnob", DoorKnob);
        v.Field("DoorLine", DoorLine);
    }
};

}  // namespace zorvell
