#pragma once
// An input script: the steps a headless (or windowed) run plays, in order.
//
//   {"steps": [
//     {"waitFor": "level-loaded", "timeout": 10},   // a run event; gives up after 10 game s
//     {"wait": 1.5},                                // game seconds
//     {"swipe": {"from": [-1.0, 2.0], "to": [1.0, 2.4],
//                "space": "world", "duration": 0.2}},
//     {"tap": "NextButton"},                        // a UI element by object name
//     {"tap": "ConsentOkButton", "ifShown": true},  // only if it is shown (see IfShown)
//     {"pause": true}, {"pause": false}             // app pause / resume
//   ]}
//
// Swipe points are world units on the z = 0 plane seen through the main
// camera ("world", the default) or pixels of the 1080×1920 reference screen,
// origin bottom left ("screen"); "duration" is game seconds (default 0.2).
// Any step (and the script) may carry a "comment" string, which is ignored.
//
// Parsing checks everything before a run starts: a malformed script is
// rejected with the number of the offending step (from 1) and the reason.
//
//   engine::ScriptError error;
//   auto script = engine::InputScript::Parse(text, error);
//   if (!script) std::cerr << error.ToString() << "\n";   // "step 3: swipe: 'to' must be [x, y]"

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/run/TextFile.h"

namespace engine {

enum class StepKind { Wait, WaitFor, Swipe, Tap, Pause };

/// Space of a swipe's points.
enum class PointSpace {
    /// World units on the z = 0 plane, projected through the main camera.
    World,
    /// Pixels of the 1080×1920 reference screen, origin bottom left.
    Screen,
};

/// One step; only the fields of its kind are meaningful.
struct InputStep {
    StepKind Kind = StepKind::Wait;
    /// Wait: game seconds (0 to MAX_SECONDS).
    float Seconds = 0.0f;
    /// WaitFor: the run event's name, and game seconds before giving up (> 0).
    std::string Event;
    float Timeout = 0.0f;
    /// Swipe: end points in `Space`, and game seconds from down to the last drag (≥ 0).
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
    PointSpace Space = PointSpace::World;
    float Duration = 0.2f;
    /// Tap: object name of the UI element.
    std::string Target;
    /// Tap: when the element is not shown, the step waits for it until the game posts a run event
    /// (or 10 s pass) and then ends without a tap, as if absent (instead of stopping the script).
    bool IfShown = false;
    /// Pause: true pauses the app, false resumes it.
    bool Pause = false;

    /// A wait of `seconds` game seconds.
    static InputStep Wait(float seconds) {
        InputStep step;
        step.Kind = StepKind::Wait;
        step.Seconds = seconds;
        return step;
    }
    /// A wait for the run event `event`, given up after `timeout` game seconds.
    static InputStep WaitFor(std::string event, float timeout) {
        InputStep step;
        step.Kind = StepKind::WaitFor;
        step.Event = std::move(event);
        step.Timeout = timeout;
        return step;
    }
    /// A tap on the UI element named `target`; with `ifShown`, skipped when it does not come up.
    static InputStep Tap(std::string target, bool ifShown = false) {
        InputStep step;
        step.Kind = StepKind::Tap;
        step.Target = std::move(target);
        step.IfShown = ifShown;
        return step;
    }
};

/// Why a script was rejected.
struct ScriptError {
    /// The offending step, from 1; 0 for the script as a whole.
    int Step = 0;
    std::string Reason;
    /// "step 3: <reason>" or "script: <reason>".
    std::string ToString() const;
};

struct InputScript {
    /// Reference screen of "screen" swipe points, pixels.
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
    /// Default swipe duration, game seconds.
    static constexpr float DEFAULT_SWIPE_DURATION = 0.2f;
    /// Longest wait, waitFor timeout or swipe duration, game seconds (a day).
    static constexpr float MAX_SECONDS = 86400.0f;
    /// Largest script text, bytes (1 MiB).
    static constexpr std::size_t MAX_BYTES = MAX_INPUT_FILE_BYTES;

    std::vector<InputStep> Steps;

    /// Parses JSON text (at most MAX_BYTES); on failure returns nothing and fills `error`.
    /// Never throws, whatever the text.
    static std::optional<InputScript> Parse(std::string_view text, ScriptError& error);
    /// Reads and parses a file; an unreadable or oversized file is a script error (step 0).
    static std::optional<InputScript> Load(const std::filesystem::path& file, ScriptError& error);
};

}  // namespace engine
