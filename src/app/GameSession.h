#pragma once
// One run of the game from its checked inputs to its report, in two halves
// around the frame loop, so that a loop owned by someone else (the browser's)
// can drive it: Start builds the game host, the window (unless headless), the
// first scene and the run; Finish writes the report after the last frame.
// Kept on the heap while the loop runs.
//
//   int code = 0;
//   auto session = app::GameSession::Start(options, inputs, out, err, code);
//   if (!session) return code;
//   int loopCode = RunWindowLoop(session->Host(), *session->Window(), session->Run(), ...);
//   return session->Finish(loopCode, platform::StopRequested);

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/run/RunSession.h"
#include "host/CharacterTrace.h"
#include "host/FrameStats.h"
#include "host/GameHost.h"
#include "host/RunInputs.h"
#include "host/ScreenshotPlan.h"

namespace platform {
class Window;
}

namespace app {

class GameSession {
public:
    /// Everything before the first frame; null, with `code` set and the
    /// reason on `err`, when the demo, the scene or the window cannot start.
    static std::unique_ptr<GameSession> Start(const host::RunOptions& options, host::RunInputs& inputs,
                                              std::ostream& out, std::ostream& err, int& code);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    host::GameHost& Host() { return *_host; }
    engine::RunSession& Run() { return *_run; }
    /// The window; null in a headless run.
    platform::Window* Window() { return _window.get(); }
    host::ScreenshotPlan& Screenshot() { return _screenshot; }
    host::FrameStats& Stats() { return _stats; }
    /// The `--trace` writer; null without one.
    host::CharacterTrace* Trace() { return _trace.get(); }
    const host::RunOptions& Options() const { return _options; }

    /// After the last frame: lets a fetch in flight finish (unless `stop`
    /// says so), checks the screenshots, writes the report (printed for the
    /// demo); returns the exit code, `loopCode` unless something failed.
    int Finish(int loopCode, const std::function<bool()>& stop);

private:
    GameSession(const host::RunOptions& options, std::ostream& out, std::ostream& err);

    host::RunOptions _options;
    std::ostream& _out;
    std::ostream& _err;
    // In the order of construction; the run goes before the window, the window before the host.
    std::unique_ptr<host::GameHost> _host;
    std::unique_ptr<platform::Window> _window;
    std::unique_ptr<engine::RunSession> _run;
    host::ScreenshotPlan _screenshot;
    host::FrameStats _stats;
    std::ofstream _traceFile;
    std::unique_ptr<host::CharacterTrace> _trace;
};

}  // namespace app
