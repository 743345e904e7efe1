/*
 * Turns one override text into its path, component, field and JSON value, without looking at any
 * template. Parse cuts the text at the first '=', then cuts the left side at its last two dots,
 * and returns at the first problem with a message that quotes the whole text.
 */
#include "engine/assets/FieldOverride.h"

#include "engine/assets/JsonValues.h"

namespace engine {

std::optional<FieldOverride> FieldOverride::Parse(std::string_view text, std::string& error) {
    const std::string quoted = "'" + std::string(text) + "'";
    // The first '=' ends the target, so a JSON string after it may contain more of them.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = quoted + " has no '=' (PATH.Component.field=JSON, such as Boar.Animal.speed=0.5)";
        return std::nullopt;
    }
    const std::string_view target = text.substr(0, equals);
    const std::size_t lastDot = target.rfind('.');
    // Searching from the right keeps dots in child names: 'A.b.Board.length' gives the path 'A.b'.
    // With the last dot at 0, lastDot - 1 would wrap round to the largest size_t and find that
    // same dot again, hence the test.
    const std::size_t dot = lastDot == std::string_view::npos || lastDot == 0
                                ? std::string_view::npos
                                : target.rfind('.', lastDot - 1);
    if (dot == std::string_view::npos) {
        error = quoted + ": '" + std::string(target) +
                "' is not PATH.Component.field (such as Boar.Animal.speed or Saw.transform.position)";
        return std::nullopt;
    }
    FieldOverride change;
    change.Path = std::string(target.substr(0, dot));
    change.Component = std::string(target.substr(dot + 1, lastDot - dot - 1));
    change.Field = std::string(target.substr(lastDot + 1));
    change.Text = std::string(text);
    const bool emptyPart = change.Path.empty() || change.Component.empty() || change.Field.empty();
    const bool badPath = change.Path.front() == '/' || change.Path.back() == '/' ||
                         change.Path.find("//") != std::string::npos;
    if (emptyPart || badPath) {
        error = quoted +
                ": the path, the component and the field must each be named (PATH.Component.field, "
                "child names joined by '/')";
        return std::nullopt;
    }
    std::string reason;
    if (!ParseJsonText(text.substr(equals + 1), change.Value, reason)) {
        error =
            quoted + ": the value is not JSON (" + reason + "; a text needs its quotes, such as \"Fire\")";
        return std::nullopt;
    }
    return change;
}

}  // namespace engine
