#pragma once
// Sets an authored field of a component by its name, through the same field
// list the asset loader reads, for tests that build objects in code.
//
//   ASSERT_TRUE(engine::test::SetRef(stage, "_player", player));

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine::test {

/// Points the authored reference `field` of `component` at `target`, as a
/// loaded scene would; false when there is no such reference field or the
/// target does not fit its type.
inline bool SetRef(Component& component, std::string_view field, Object* target) {
    struct Setter final : NullFieldVisitor {
        std::string_view name;
        Object* target = nullptr;
        bool done = false;
        void Reference(const char* fieldName, RefSlot& ref) override {
            if (name == fieldName) done = ref.Assign(target);
        }
    } setter;
    setter.name = field;
    setter.target = target;
    component.VisitFields(setter);
    return setter.done;
}

}  // namespace engine::test
