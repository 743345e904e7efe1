#pragma once
// One run of the game as the app drives it: the input script, the limit in
// seconds and the report at the end. The same for the window and the
// headless loop; only how frames are timed and drawn differs.
//
//   engine::RunSession run(engine, {script, seconds}, engine::InputScriptPlayer::EngineHooks(engine, ui));
//   while (!run.Finished()) {
//       engine.Frame(1.0f / fps);
//       run.AfterFrame();
//   }
//   std::string text = run.Report().ToJsonText();
//
// A run ends at the end of its script (its last step done and delivered),
// when a waitFor gives up or a step cannot be played, or at the first frame
// at least `Seconds` seconds in, whichever comes first. The script and the
// limit count unscaled time (the engine's clock before its time scale), so
// they go on while a full-screen ad holds the game at time scale 0; with the
// time scale at 1 the two clocks agree. With neither a
// script nor a limit it never ends by itself (a windowed game: until quit).

#include <optional>

#include "engine/run/InputScript.h"
#include "engine/run/InputScriptPlayer.h"
#include "engine/run/RunEvents.h"
#include "engine/run/RunReport.h"

namespace engine {

class Engine;

struct RunDef {
    /// Steps to play; empty: no script.
    std::optional<InputScript> Script;
    /// Unscaled seconds after which the run ends; empty: no limit.
    std::optional<float> Seconds;
};

class RunSession {
public:
    /// Uses the RunEvents registered in `engine`'s Services, registering one when there is none.
    RunSession(Engine& engine, RunDef def, InputScriptPlayer::Hooks hooks);

    /// Call after every frame: plays the script and checks the limit.
    void AfterFrame();
    bool Finished() const { return _finished; }
    /// The report as of now (final once Finished).
    RunReport Report() const;
    RunEvents& Events() { return *_events; }

private:
    Engine& _engine;
    RunEvents* _events;  // owned by the engine's Services
    std::optional<float> _seconds;
    std::optional<InputScriptPlayer> _player;
    bool _finished = false;
};

}  // namespace engine
