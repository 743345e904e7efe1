#pragma once
// One change of a template's authored value, laid over the template as it is
// read (in memory; the file stays as it is), so that a layout can be tried
// without editing the file. Written as text on the command line:
//
//   PATH.Component.field=JSON
//   Boar.Animal.speed=0.5                  a field of the first Animal on "Boar"
//   Saw.transform.position=[1,2,0]         "transform" takes position, rotation, scale
//   Top.BoxCollider.friction=0.5
//   Top.Board.RightJoint=null              a reference, in the file's own form
//
// PATH names a child of the template's root as the file's references do
// (child names joined by '/', such as "Lift/Arm"), without the root's own
// name ("Stage_053/Plank" is "Plank"); the component is a registered type
// name, the first of its type on that object; the value is JSON in the form
// the file itself would use (JsonValues.h; references as {"ref": ...}).
// Applied after the file's own values (ObjectTreeReader.h): an object,
// component or field that does not exist, or a value of the wrong type,
// fails the template's load with an error line naming it.
//
//   std::string error;
//   auto change = engine::FieldOverride::Parse("Boar.Animal.speed=0.5", error);

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FieldOverride {
    /// The component name that addresses the object's transform.
    static constexpr const char* TRANSFORM = "transform";

    /// Child path from the template's root ("Boar", "Lift/Arm").
    std::string Path;
    /// Registered component type ("Board"), or TRANSFORM.
    std::string Component;
    /// Field name as the component lists it ("length"), or a transform key.
    std::string Field;
    nlohmann::json Value;
    /// The text it was parsed from, for error lines.
    std::string Text;

    /// Parses "PATH.Component.field=JSON"; nothing, with `error` saying what is wrong, on a bad text.
    static std::optional<FieldOverride> Parse(std::string_view text, std::string& error);
};

}  // namespace engine
