/*
 * Carries one run from prepared inputs to an exit code. Start builds the parts in order of need:
 * the host, the scene choice, the trace file, the screen, the loaded scene and last the
 * RunSession; a step that fails prints its reason, sets the code and returns null. The loop then
 * runs on the session's parts, and its result goes to Finish, which settles the services, checks
 * the screenshots and writes the report. Finish needs a session that Start completed, since it
 * uses the host and the run.
 */
#include "app/GameSession.h"

#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "host/DemoRun.h"
#include "host/StageOverrides.h"
#include "platform/window/Window.h"

namespace app {

using host::DemoRun;
using host::GameHost;
using host::ScreenshotPlan;

namespace {

// Puts the separator before a name once there is text: "A" and "B" give "A, B", and an empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

GameSession::GameSession(const host::RunOptions& options, std::ostream& out, std::ostream& err)
    : _options(options), _out(out), _err(err), _screenshot(options.ScreenshotFile, options.ScreenshotTimes) {}

// The run was built on the engine inside the host, so it has to go first and the host last.
// Spelling the order out keeps it independent of the order in which the members are declared.
GameSession::~GameSession() {
    _run.reset();
    _window.reset();
    _host.reset();
}

std::unique_ptr<GameSession> GameSession::Start(const host::RunOptions& options, host::RunInputs& inputs,
                                                std::ostream& out, std::ostream& err, int& code) {
    // Held by a unique_ptr from the start, so each early return below destroys the parts built so
    // far in the destructor's order.
    std::unique_ptr<GameSession> session(new GameSession(options, out, err));
    session->_host = std::make_unique<GameHost>(inputs, options);
    GameHost& host = *session->_host;
    engine::Engine& engine = host.GetEngine();

    // Moves the script out of `inputs`, which must not be used for it afterwards.
    engine::RunDef def{std::move(inputs.Script), options.Seconds};
    std::string scene = host.Launch().Scene;
    // The demo fills in only what the user left open: a scene, script or length from the command
    // line wins over the demo's own.
    if (options.Demo) {
        std::string error;
        std::optional<DemoRun> demo = DemoRun::For(engine, inputs.AssetsDir, error);
        if (!demo) {
            err << "zorvell: --demo: " << error << "\n";
            code = EXIT_FAILURE_RUN;
            return nullptr;
        }
        if (options.Scene.empty()) scene = demo->Scene;
        if (!def.Script) {
            def.Script = std::move(demo->Script);
            // The demo's stage goes with the demo's script, so it is not set when the user brings
            // a script. A stage already chosen is kept.
            if (!host.Launch().Stage) host.Launch().Stage = demo->Stage;
        }
        if (!def.Seconds) def.Seconds = DemoRun::SECONDS;
    }
    // Tests the final choice, which may come from the launch default or the demo as well as from
    // --scene.
    if (!engine.HasScene(scene)) {
        err << "zorvell: --scene: no scene named '" << scene << "' (scenes: " << Join(host.SceneNames())
            << ")\n";
        code = EXIT_USAGE;
        return nullptr;
    }
    host.Launch().Scene = scene;
    if (options.Stage && !options.Overrides.empty()) {
        // Read now, so that a --set naming nothing stops the run before a level falls back to another stage.
        const std::vector<std::string> errors = host::StageOverrideErrors(*options.Stage);
        if (!errors.empty()) {
            for (const std::string& line : errors) err << "zorvell: --set: " << line << "\n";
            code = EXIT_USAGE;
            return nullptr;
        }
    }
    if (!options.TraceFile.empty()) {
        // Opened before the scene loads, so a path that cannot be written stops the run early.
        // Truncation happens here too: an older trace is emptied even if a later step fails.
        session->_traceFile.open(options.TraceFile, std::ios::trunc);
        if (!session->_traceFile) {
            err << "zorvell: --trace: cannot write '" << options.TraceFile.string() << "'\n";
            code = EXIT_USAGE;
            return nullptr;
        }
        // The trace writes through the session's own stream, so the stream has to stay in place as
        // long as the trace is used.
        session->_trace = std::make_unique<host::CharacterTrace>(session->_traceFile, options.TraceEvery);
    }

    // The window (or the headless frame) sets the screen size before the
    // scene loads, so cameras and the UI start with the right one.
    if (options.Headless) {
        engine::Screen::SetSize(options.Size);
    } else {
        std::string error;
        session->_window = platform::Window::Create({"Zorvell", options.Size}, error);
        if (!session->_window) {
            err << "zorvell: " << error << " (use --headless to run without a display)\n";
            code = EXIT_FAILURE_RUN;
            return nullptr;
        }
        // Takes the size in pixels that the window really got, which can differ from the requested
        // one on a high-density display.
        engine::Screen::SetSize(session->_window->DrawableSize());
    }

    if (!engine.LoadSceneNow(scene)) {
        err << "zorvell: scene '" << scene << "' failed to load (see the log)\n";
        code = EXIT_FAILURE_RUN;
        return nullptr;
    }
    engine::Log::Info(
        "run: scene {}, {}, seed {}", scene,
        options.Headless ? fmt::format("headless at {} fps", options.Fps) : std::string("window"),
        inputs.Seed);

    // Created last because it takes the engine with its scene already loaded. `def` is moved from
    // and spent after this.
    session->_run = std::make_unique<engine::RunSession>(engine, std::move(def), host.ScriptHooks());
    return session;
}

int GameSession::Finish(int loopCode, const std::function<bool()>& stop) {
    // Starts with the loop's code; a missed screenshot or a failed report or trace replaces it
    // with EXIT_FAILURE_RUN. None of them returns early, so one failure does not keep the other
    // outputs from being written.
    int code = loopCode;
    engine::Engine& engine = _host->GetEngine();
    engine::Log::Info(_stats.Describe(_options.Headless ? "headless loop" : "window loop"));
    // A fetch still in flight is awaited (bounded) so the next run gets its values; a stop ends at once.
    if (!stop()) _host->FinishServices(stop);

    // A shot planned for 5 s in a run that ended at 3 s is still untaken here and is reported as a
    // failure.
    for (const ScreenshotPlan::Shot& shot : _screenshot.Shots()) {
        if (shot.Taken) continue;
        _err << "zorvell: --screenshot: '" << shot.File.string() << "' not taken at " << shot.At
             << " s, the run ended at " << engine.Time().time << " s\n";
        code = EXIT_FAILURE_RUN;
    }
    const engine::RunReport report = _run->Report();
    // A script error is logged but does not change the exit code.
    if (!report.Error.empty()) engine::Log::Error("input script: {}", report.Error);
    if (!_options.ReportFile.empty()) {
        std::string error;
        if (!report.Write(_options.ReportFile, error)) {
            _err << "zorvell: --report: " << error << "\n";
            code = EXIT_FAILURE_RUN;
        }
    }
    if (_trace) {
        // Rows may still sit in the stream's buffer, so a full disk can show up only at this
        // flush. The stream's error state persists, so the test also catches writes that failed
        // earlier.
        _traceFile.flush();
        if (!_traceFile) {
            _err << "zorvell: --trace: writing '" << _options.TraceFile.string() << "' failed\n";
            code = EXIT_FAILURE_RUN;
        }
        engine::Log::Info("trace: {} rows in {}", _trace->Rows(), _options.TraceFile.string());
    }
    // The report goes to `_out` and the error lines above to `_err`, so the two can be captured
    // separately.
    if (_options.Demo) _out << report.ToJsonText();
    return code;
}

}  // namespace app
