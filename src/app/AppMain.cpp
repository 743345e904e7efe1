/*
 * Takes a run from its arguments to an exit code. AppMain parses the command line, installs the
 * stop signals and prepares the inputs; RunGame then starts a GameSession, drives it through the
 * headless or the window loop and lets it finish. When parsing or preparation asks to stop,
 * AppMain returns before a session exists.
 */
#include "app/AppMain.h"

#include <cstdlib>
#include <system_error>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/WindowLoop.h"
#include "host/AssetsDirectory.h"
#include "host/HeadlessLoop.h"
#include "host/RunInputs.h"
#include "platform/os/StopSignals.h"

namespace app {

namespace {

// Everything from the game host on; `inputs` have been checked.
int RunGame(const host::RunOptions& options, host::RunInputs& inputs, std::ostream& out, std::ostream& err) {
    int code = EXIT_OK;
    // Start sets `code` whenever it returns null, so EXIT_OK is never returned for a failed start.
    std::unique_ptr<GameSession> session = GameSession::Start(options, inputs, out, err, code);
    if (!session) return code;
    const int loopCode =
        options.Headless ? host::RunHeadlessLoop(session->Host(), session->Run(), options.Fps,
                                                 session->Screenshot(), session->Stats(), session->Trace())
                         : RunWindowLoop(session->Host(), *session->Window(), session->Run(),
                                         session->Screenshot(), session->Stats());
    return session->Finish(loopCode, platform::StopRequested);
}

}  // namespace

int AppMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets, std::ostream& out,
            std::ostream& err, const std::string& subcommandsHelp) {
    host::RunOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options, out, err, subcommandsHelp)) return *exit;
    // Before SDL starts (SDL leaves handlers that are already set alone).
    platform::InstallStopSignals();
    auto inputs = host::PrepareRun(options, host::AssetsDirectory(fallbackAssets), err);
    if (!inputs) return EXIT_USAGE;
    const int code = RunGame(options, *inputs, out, err);
    // RunGame has returned, so its session is destroyed and the trace file closed before the
    // directory goes. A removal error is ignored and leaves the exit code alone.
    if (inputs->TemporaryDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(inputs->DataDir, ignored);
    }
    return code;
}

}  // namespace app
