/*
 * Turns the JSON text of an input script into a list of typed steps, or into one reason for
 * refusing it. Loading from a file reads the text under the size limit and hands it to the same
 * parser. The parser checks the document's outer shape, then converts the list entry by entry;
 * helpers that find a fault throw, and the loop over the steps turns that into a step number and
 * reason. The first fault ends the parse, so a caller gets either a complete script or nothing.
 */
#include "engine/run/InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/run/RunEvents.h"
#include "engine/run/TextFile.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* COMMENT = "comment";

// Thrown inside the parser only, caught in Parse: carries the reason of one step.
struct StepFailure {
    std::string reason;
};

// Leaves the nested helpers in one jump. Only the step loop in Parse catches StepFailure, so code
// that can reach this must run inside that try block.
[[noreturn]] void Fail(std::string reason) {
    throw StepFailure{std::move(reason)};
}

float Number(const json& value, const std::string& what) {
    if (!value.is_number()) Fail(what + " must be a number");
    const double number = value.get<double>();
    // The bound keeps the narrowing below within float's range: 1e39 is a finite double, but no
    // float can hold it.
    if (!std::isfinite(number) || std::fabs(number) > 1e30) Fail(what + " must be a finite number");
    return static_cast<float>(number);
}

float NonNegative(const json& value, const std::string& what) {
    const float number = Number(value, what);
    if (number < 0.0f) Fail(what + " must not be negative");
    return number;
}

// Game seconds of a wait, a timeout or a swipe: a script that would run for
// more than a day is a mistake, not a test.
float Seconds(const json& value, const std::string& what) {
    const float number = NonNegative(value, what);
    if (number > InputScript::MAX_SECONDS)
        Fail(what + " must be at most " + std::to_string(static_cast<int>(InputScript::MAX_SECONDS)) +
             " seconds (a day)");
    return number;
}

glm::vec2 Point(const json& swipe, const char* key) {
    const std::string what = std::string("swipe: '") + key + "'";
    auto it = swipe.find(key);
    if (it == swipe.end()) Fail(what + " is missing");
    if (!it->is_array() || it->size() != 2) Fail(what + " must be [x, y]");
    return {Number((*it)[0], what + " x"), Number((*it)[1], what + " y")};
}

// Keys besides the action that a step of this kind accepts.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
    // `where` is put in front of the message as it stands, so it is "swipe: " for the inner object
    // and empty for the step itself. A comment is accepted at both levels without being listed in
    // `allowed`.
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (key == COMMENT) {
            if (!item.value().is_string()) Fail(where + "'comment' must be a string");
            continue;
        }
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            Fail(where + "unknown key '" + key + "'");
    }
}

InputStep ParseSwipe(const json& value) {
    if (!value.is_object()) Fail("swipe must be an object with 'from' and 'to'");
    CheckKeys(value, {"from", "to", "space", "duration"}, "swipe: ");
    InputStep step;
    step.Kind = StepKind::Swipe;
    step.From = Point(value, "from");
    step.To = Point(value, "to");
    if (auto it = value.find("space"); it != value.end()) {
        // Comparing the json value directly needs no type check: a number or null simply equals
        // neither string and ends in the refusal.
        if (*it == "world")
            step.Space = PointSpace::World;
        else if (*it == "screen")
            step.Space = PointSpace::Screen;
        else
            Fail("swipe: 'space' must be \"world\" or \"screen\"");
    }
    step.Duration = InputScript::DEFAULT_SWIPE_DURATION;
    // Zero is accepted: the player then takes its first move as the last one and does not divide
    // by the duration.
    if (auto it = value.find("duration"); it != value.end())
        step.Duration = Seconds(*it, "swipe: 'duration'");
    return step;
}

InputStep ParseStep(const json& value) {
    if (!value.is_object()) Fail("a step must be an object");
    static const char* const ACTIONS[] = {"wait", "waitFor", "swipe", "tap", "pause"};
    const char* action = nullptr;
    // The loop goes on after a match so that a second action is noticed. {"tap": "A", "wait": 1}
    // is refused naming 'wait' and then 'tap', in the order of ACTIONS and not of the text.
    for (const char* a : ACTIONS) {
        if (!value.contains(a)) continue;
        if (action) Fail(std::string("more than one action ('") + action + "' and '" + a + "')");
        action = a;
    }
    if (!action) Fail("no action (one of wait, waitFor, swipe, tap, pause)");
    const std::string name = action;
    const json& argument = value.at(name);

    InputStep step;
    if (name == "wait") {
        CheckKeys(value, {"wait"}, "");
        step.Kind = StepKind::Wait;
        step.Seconds = Seconds(argument, "wait");
    } else if (name == "waitFor") {
        CheckKeys(value, {"waitFor", "timeout"}, "");
        step.Kind = StepKind::WaitFor;
        // The type is tested before get, here and in the other branches, because a json type error
        // is not a StepFailure and would pass through the catch in Parse.
        if (!argument.is_string()) Fail("waitFor must be an event name");
        step.Event = argument.get<std::string>();
        // A misspelt event is refused here; in a run it would never be found and the step would
        // last until its timeout.
        const auto& names = RunEvents::Names();
        if (std::find(names.begin(), names.end(), step.Event) == names.end()) {
            std::string known;
            for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
            Fail("waitFor: unknown event '" + step.Event + "' (known: " + known + ")");
        }
        auto timeout = value.find("timeout");
        if (timeout == value.end()) Fail("waitFor: 'timeout' is missing");
        // Read as a plain number first so that 0 and -1 both get the "more than 0" message;
        // Seconds then adds the upper limit, refusing 90000, for example.
        step.Timeout = Number(*timeout, "waitFor: 'timeout'");
        if (step.Timeout <= 0.0f) Fail("waitFor: 'timeout' must be more than 0");
        step.Timeout = Seconds(*timeout, "waitFor: 'timeout'");
    } else if (name == "swipe") {
        CheckKeys(value, {"swipe"}, "");
        // Replaces the whole step, including Kind, so nothing set on `step` earlier would survive.
        step = ParseSwipe(argument);
    } else if (name == "tap") {
        CheckKeys(value, {"tap", "ifShown"}, "");
        step.Kind = StepKind::Tap;
        if (!argument.is_string() || argument.get<std::string>().empty()) Fail("tap must be an object name");
        step.Target = argument.get<std::string>();
        if (auto it = value.find("ifShown"); it != value.end()) {
            if (!it->is_boolean()) Fail("tap: 'ifShown' must be true or false");
            step.IfShown = it->get<bool>();
        }
    } else {
        CheckKeys(value, {"pause"}, "");
        step.Kind = StepKind::Pause;
        if (!argument.is_boolean()) Fail("pause must be true or false");
        step.Pause = argument.get<bool>();
    }
    return step;
}

}  // namespace

// Step 0 stands for the script as a whole and gives "script: ..." in place of a number.
std::string ScriptError::ToString() const {
    return (Step > 0 ? "step " + std::to_string(Step) : std::string("script")) + ": " + Reason;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, ScriptError& error) {
    // Clears what an earlier call may have left, so a reused error object is empty after a
    // success.
    error = {};
    if (text.size() > MAX_BYTES) {
        error.Reason = "larger than " + DescribeBytes(MAX_BYTES);
        return std::nullopt;
    }
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Syntax errors and numbers out of a double's range alike.
        error.Reason = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error.Reason = "must be an object with a 'steps' list";
        return std::nullopt;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "steps" || (key == COMMENT && value.is_string())) continue;
        error.Reason = "unknown key '" + key + "'";
        return std::nullopt;
    }
    auto steps = document.find("steps");
    if (steps == document.end() || !steps->is_array()) {
        error.Reason = "'steps' must be a list";
        return std::nullopt;
    }
    InputScript script;
    // An empty list is valid and gives a script without steps. On a failure the steps gathered so
    // far are dropped with `script`.
    for (std::size_t i = 0; i < steps->size(); ++i) {
        try {
            script.Steps.push_back(ParseStep((*steps)[i]));
        } catch (const StepFailure& failure) {
            // Indices start at 0 and reported steps at 1: a fault at i = 2 is reported as step 3.
            error.Step = static_cast<int>(i + 1);
            error.Reason = failure.reason;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, ScriptError& error) {
    std::string text;
    switch (ReadTextFile(file, MAX_BYTES, text)) {
        case TextFileStatus::Ok:
            return Parse(text, error);
        case TextFileStatus::TooLarge:
            error = {0, "larger than " + DescribeBytes(MAX_BYTES)};
            return std::nullopt;
        case TextFileStatus::Unreadable:
            // Leaves the switch for the shared "cannot read" error below; the other cases return
            // by themselves.
            break;
    }
    error = {0, "cannot read '" + file.string() + "'"};
    return std::nullopt;
}

}  // namespace engine
