#pragma once
// Plays an input script against the running game, one call per frame.
//
//   engine::InputScriptPlayer player(script, events, engine::InputScriptPlayer::EngineHooks(engine, ui));
//   while (!player.Finished()) {
//       engine.Frame(1.0f / 60.0f);
//       player.Tick(engine.Time().unscaledTime);   // after the frame: queues the next frame's input
//   }
//
// Timing: Tick runs after each frame with that frame's time (the run passes
// unscaled time, so waits go on under a full-screen ad that holds the
// game's time; below, "seconds" are of that clock); pointer
// samples it sends reach the UI in the next frame's input pass. The script's
// clock starts at game time 0 (the run's start) and each step begins when
// the one before it ends; the next step runs in the same tick. Steps:
// - wait S: ends at the first tick at least S game seconds after it began
//   ({"wait": 1} as the first step ends after the frame at 1.0 s);
// - waitFor E (timeout T): ends at the first tick after an event E that was
//   posted after the previous step ended (the first step: since the start);
//   after T game seconds without one the script gives up (TimedOut);
// - swipe: a touch down at `from` (the UI sends enter, then down), one move
//   per frame along the line, reaching `to` after `duration` game seconds,
//   then up at `to` in the next frame (the UI sends up, then exit). World
//   points are projected through the main camera each frame;
// - tap N: touch down on the centre of the shown UI element named N, up on
//   the next frame; with ifShown, an N that is not shown ends the step at once
//   and as if it were absent (a waitFor after it still sees the events
//   posted before it);
// - pause P: app pause (true) or resume (false) at once.
// A step that cannot be played (no element of that name, no camera for a
// world swipe) stops the script with Error() set.
//
// Finished() is true once the last step has ended and its pointer samples
// have been delivered (one frame after the last ones were sent), or the
// script gave up or stopped.

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/run/InputScript.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/PointerSample.h"

namespace engine {

class Engine;
class UiSystem;

class InputScriptPlayer {
public:
    /// How the player reaches the game; EngineHooks gives the real ones.
    struct Hooks {
        /// Queues a pointer sample for the next frame's input pass.
        std::function<void(const PointerSample&)> Send;
        /// Screen pixel (origin bottom left) of a world point seen by the main camera; empty without one.
        std::function<std::optional<glm::vec2>(const glm::vec3&)> WorldToScreen;
        /// Screen centre of the shown UI element with this object name; empty when there is none.
        std::function<std::optional<glm::vec2>(const std::string&)> ElementCentre;
        /// Size of the screen, pixels.
        std::function<glm::vec2()> ScreenSize;
        /// App pause (true) and resume (false).
        std::function<void(bool)> SetPaused;
    };

    /// Hooks into the running game: `ui`'s pointer queue and element look-up,
    /// the main camera, engine::Screen and `engine`'s app pause.
    static Hooks EngineHooks(Engine& engine, UiSystem& ui);

    InputScriptPlayer(InputScript script, const RunEvents& events, Hooks hooks);

    /// Advances after a frame whose game time is `time` (seconds).
    void Tick(float time);

    bool Finished() const { return _finished; }
    /// A waitFor step gave up.
    bool TimedOut() const { return _timedOut; }
    /// Why a step could not be played ("step 4: tap: ..."); empty otherwise.
    const std::string& Error() const { return _error; }
    /// Last step reached, from 1; 0 before the first tick or for an empty script.
    int StepReached() const { return _stepReached; }

private:
    // Starts (or continues) the current step; true when it ended in this tick.
    bool RunStep(const InputStep& step, float time);
    bool RunSwipe(const InputStep& step, float time);
    bool RunTap(const InputStep& step, float elapsed);
    std::optional<glm::vec2> ToScreen(const InputStep& step, const glm::vec2& point);
    void Send(PointerPhase kind, const glm::vec2& screen);
    void Stop(std::string reason);

    InputScript _script;
    const RunEvents& _events;
    Hooks _hooks;

    std::size_t _index = 0;  // current step
    bool _stepStarted = false;
    float _stepStart = 0.0f;       // game time the current step began
    float _previousEnd = 0.0f;     // game time the previous step ended (0: the run's start)
    std::size_t _eventCursor = 0;  // events before this index happened before the step
    bool _skipped = false;         // the step just ended was an optional tap with nothing to tap
    int _phase = 0;                // swipe / tap progress within the step
    glm::vec2 _tapPoint{0.0f};
    int _stepReached = 0;
    bool _sentThisTick = false;
    bool _awaitingDelivery = false;  // samples sent last tick, delivered in the frame since
    bool _finished = false;
    bool _timedOut = false;
    std::string _error;
};

}  // namespace engine
