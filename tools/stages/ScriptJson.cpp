/*
 * Builds a script's JSON text in two layers: the outer object is laid out by hand for a fixed
 * look, and each step is dumped by the JSON library onto its own line. StepJson turns a step into
 * an object whose first key tells its kind, with floats passed through Number. The ordered JSON
 * type keeps keys in the order they are added.
 */
#include "tools/stages/ScriptJson.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace tools {

namespace {

using json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float (0.08, not 0.07999999821186066).
double Number(float value) {
    char buffer[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

json Point(glm::vec2 point) {
    return json::array({Number(point.x), Number(point.y)});
}

json StepJson(const engine::InputStep& step) {
    switch (step.Kind) {
        case engine::StepKind::Wait:
            return {{"wait", Number(step.Seconds)}};
        case engine::StepKind::WaitFor:
            return {{"waitFor", step.Event}, {"timeout", Number(step.Timeout)}};
        case engine::StepKind::Swipe:
            return {{"swipe",
                     {{"from", Point(step.From)},
                      {"to", Point(step.To)},
                      {"space", step.Space == engine::PointSpace::Screen ? "screen" : "world"},
                      {"duration", Number(step.Duration)}}}};
        case engine::StepKind::Tap: {
            json tap{{"tap", step.Target}};
            // Written only when set, so a plain tap holds nothing but its target.
            if (step.IfShown) tap["ifShown"] = true;
            return tap;
        }
        case engine::StepKind::Pause:
            return {{"pause", step.Pause}};
    }
    return json::object();
}

}  // namespace

std::string ScriptJson(const engine::InputScript& script, std::string_view comment,
                       const ScriptComments& stepComments) {
    std::string text = "{\n";
    if (!comment.empty()) text += "  \"comment\": " + json(std::string(comment)).dump() + ",\n";
    text += "  \"steps\": [";
    for (std::size_t i = 0; i < script.Steps.size(); ++i) {
        json step = StepJson(script.Steps[i]);
        // Added last, so it follows the step's own keys; an index past the last step is never
        // looked up.
        if (auto it = stepComments.find(i); it != stepComments.end()) step["comment"] = it->second;
        // The comma leads each step after the first, so none trails the last.
        text += (i == 0 ? "\n    " : ",\n    ") + step.dump();
    }
    text += "\n  ]\n}\n";
    return text;
}

}  // namespace tools
