/*
 * Ties a script player, a time limit and the engine's event sink into one run: AfterFrame advances
 * it until the player or the limit ends it, and Report gathers the result.
 */
#include "engine/run/RunSession.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

// Slack in seconds: with a limit of 2, a frame at 1.99995 already ends the run.
constexpr float TIME_EPSILON = 1e-4f;

RunEvents& SinkOf(Engine& engine) {
    // Reusing a registered sink keeps the events posted before the session began.
    if (RunEvents* existing = engine.GetServices().Get<RunEvents>()) return *existing;
    engine.GetServices().Register<RunEvents>(std::make_shared<RunEvents>());
    return *engine.GetServices().Get<RunEvents>();
}

}  // namespace

RunSession::RunSession(Engine& engine, RunDef def, InputScriptPlayer::Hooks hooks)
    : _engine(engine), _events(&SinkOf(engine)), _seconds(def.Seconds) {
    if (def.Script) _player.emplace(std::move(*def.Script), *_events, std::move(hooks));
}

void RunSession::AfterFrame() {
    if (_finished) return;
    // Unscaled: a script goes on (and --seconds runs out) while a full-screen ad holds the game's time.
    const float time = _engine.Time().unscaledTime;
    if (_player) {
        _player->Tick(time);
        if (_player->Finished()) _finished = true;
    }
    if (_seconds && time >= *_seconds - TIME_EPSILON) _finished = true;
}

RunReport RunSession::Report() const {
    const FrameTime& clock = _engine.Time();
    // The reported time is the scaled clock, so it can be below the limit that AfterFrame checks.
    return RunReport::Make(*_events, clock.frameCount, clock.time, _player ? _player->StepReached() : 0,
                           _player && _player->TimedOut(), _player ? _player->Error() : std::string());
}

}  // namespace engine
