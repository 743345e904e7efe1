#include "engine/run/InputScriptPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Game-time comparisons allow for float rounding of the accumulated clock.
constexpr float TIME_EPSILON = 1e-4f;
// Longest wait of an optional tap for its element while the game posts no run event.
constexpr float OPTIONAL_TAP_WAIT = 10.0f;

bool IsPointerStep(const InputStep& step) {
    return step.Kind == StepKind::Swipe || step.Kind == StepKind::Tap;
}

}  // namespace

InputScriptPlayer::Hooks InputScriptPlayer::EngineHooks(Engine& engine, UiSystem& ui) {
    Hooks hooks;
    hooks.Send = [&ui](const PointerSample& sample) { ui.QueuePointer(sample); };
    hooks.WorldToScreen = [](const glm::vec3& world) -> std::optional<glm::vec2> {
        const Camera* camera = Camera::Main();
        if (!camera) return std::nullopt;
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
        return glm::vec2(screen);
    };
    hooks.ElementCentre = [&ui](const std::string& name) { return ui.ScreenCenterOf(name); };
    hooks.ScreenSize = [] { return glm::vec2(Screen::Size()); };
    hooks.SetPaused = [&engine](bool paused) { engine.SetPaused(paused); };
    return hooks;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, const RunEvents& events, Hooks hooks)
    : _script(std::move(script)), _events(events), _hooks(std::move(hooks)) {}

void InputScriptPlayer::Tick(float time) {
    if (_finished) return;
    _sentThisTick = false;
    _awaitingDelivery = false;  // what the last tick sent went out in the frame just run
    while (_index < _script.Steps.size()) {
        const InputStep& step = _script.Steps[_index];
        // A new press waits for the next frame so that no frame carries the
        // end of one gesture and the start of the next.
        if (!_stepStarted && _sentThisTick && IsPointerStep(step)) break;
        if (!_stepStarted) {
            _stepStarted = true;
            _stepStart = _previousEnd;
            _phase = 0;
            _stepReached = static_cast<int>(_index) + 1;
        }
        const bool ended = RunStep(step, time);
        if (_finished) return;
        if (!ended) break;
        ++_index;
        _stepStarted = false;
        if (_skipped) {
            // An optional tap that found nothing to tap is as if absent: the next step's
            // start and the events it may wait for stay those of the step before.
            _skipped = false;
            continue;
        }
        _previousEnd = time;
        _eventCursor = _events.Events().size();
    }
    if (_sentThisTick) _awaitingDelivery = true;
    if (_index >= _script.Steps.size() && !_awaitingDelivery) _finished = true;
}

bool InputScriptPlayer::RunStep(const InputStep& step, float time) {
    const float elapsed = time - _stepStart;
    switch (step.Kind) {
        case StepKind::Wait:
            return elapsed >= step.Seconds - TIME_EPSILON;
        case StepKind::WaitFor:
            if (_events.Find(step.Event, _eventCursor) < _events.Events().size()) return true;
            if (elapsed >= step.Timeout - TIME_EPSILON) {
                _timedOut = true;
                _finished = true;
            }
            return false;
        case StepKind::Swipe:
            return RunSwipe(step, time);
        case StepKind::Tap:
            return RunTap(step, elapsed);
        case StepKind::Pause:
            if (_hooks.SetPaused) _hooks.SetPaused(step.Pause);
            return true;
    }
    return true;
}

bool InputScriptPlayer::RunSwipe(const InputStep& step, float time) {
    if (_phase == 0) {
        auto from = ToScreen(step, step.From);
        if (!from) return false;
        Send(PointerPhase::Down, *from);
        _stepStart = time;  // the swipe's duration runs from its down
        _phase = 1;
        return false;
    }
    if (_phase == 1) {
        const float elapsed = time - _stepStart;
        const bool last = elapsed >= step.Duration - TIME_EPSILON;
        const float fraction = last ? 1.0f : std::clamp(elapsed / step.Duration, 0.0f, 1.0f);
        auto point = ToScreen(step, last ? step.To : glm::mix(step.From, step.To, fraction));
        if (!point) return false;
        Send(PointerPhase::Move, *point);
        if (last) _phase = 2;
        return false;
    }
    auto to = ToScreen(step, step.To);
    if (!to) return false;
    Send(PointerPhase::Up, *to);
    return true;
}

bool InputScriptPlayer::RunTap(const InputStep& step, float elapsed) {
    if (_phase == 0) {
        auto centre = _hooks.ElementCentre ? _hooks.ElementCentre(step.Target) : std::nullopt;
        if (!centre && step.IfShown) {
            // Nothing shown yet: the element may still come up (a scene still
            // loading). The tap is left out once the game has posted a run
            // event without it, or after OPTIONAL_TAP_WAIT seconds.
            if (_events.Events().size() > _eventCursor || elapsed >= OPTIONAL_TAP_WAIT - TIME_EPSILON) {
                _skipped = true;
                return true;
            }
            return false;
        }
        if (!centre) {
            Stop("tap: no UI element named '" + step.Target + "' is shown");
            return false;
        }
        _tapPoint = *centre;
        Send(PointerPhase::Down, _tapPoint);
        _phase = 1;
        return false;
    }
    Send(PointerPhase::Up, _tapPoint);
    return true;
}

std::optional<glm::vec2> InputScriptPlayer::ToScreen(const InputStep& step, const glm::vec2& point) {
    if (step.Space == PointSpace::Screen) {
        const glm::vec2 screen = _hooks.ScreenSize
                                     ? _hooks.ScreenSize()
                                     : glm::vec2(InputScript::REFERENCE_WIDTH, InputScript::REFERENCE_HEIGHT);
        return point * screen / glm::vec2(InputScript::REFERENCE_WIDTH, InputScript::REFERENCE_HEIGHT);
    }
    auto projected = _hooks.WorldToScreen ? _hooks.WorldToScreen(glm::vec3(point, 0.0f)) : std::nullopt;
    if (!projected)
        Stop("swipe: no main camera sees the world point (" + std::to_string(point.x) + ", " +
             std::to_string(point.y) + ")");
    return projected;
}

void InputScriptPlayer::Send(PointerPhase kind, const glm::vec2& screen) {
    if (_hooks.Send) _hooks.Send(PointerSample{kind, screen, /*IsTouch=*/true});
    _sentThisTick = true;
}

void InputScriptPlayer::Stop(std::string reason) {
    _error = "step " + std::to_string(_stepReached) + ": " + reason;
    _finished = true;
}

}  // namespace engine
