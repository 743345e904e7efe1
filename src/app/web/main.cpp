// zorvell in a web browser: the same run as the desktop's window, with the
// browser owning the frame loop (platform::RunInBrowser) and the save kept in
// the browser's storage. The page (web/index.html) calls main() with the
// game's own options from its address (`?demo&stage=3` is `--demo --stage 3`)
// and these of the browser build, handled here:
//   --fixed-step            every frame advances the game 1/60 s, whatever the
//                           browser's frame rate (for the browser check);
//   --remote-config URL     the remote configuration's address (the page
//                           makes it absolute, on its own origin).
// The data directory is /data, the IndexedDB storage the page mounted.

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "host/RunInputs.h"
#include "platform/web/BrowserLoop.h"
#include "platform/web/BrowserStorage.h"
#include "platform/window/FrameStep.h"

namespace {

constexpr float FIXED_STEP_SECONDS = 1.0f / 60.0f;
constexpr const char* ASSETS_DIR = "/assets";
constexpr const char* SETTINGS_FILE = "/tmp/zorvell-browser-settings.json";

// What the browser loop owns between frames.
struct BrowserRun {
    host::RunOptions Options;
    std::optional<host::RunInputs> Inputs;
    std::unique_ptr<app::GameSession> Session;
    std::unique_ptr<platform::FrameStep> Step;
    int LoopCode = 0;

    // One animation frame; false once the run has ended.
    bool Frame() {
        engine::RunSession& run = Session->Run();
        const platform::FrameStep::Hooks hooks{
            [&] { run.AfterFrame(); },
            [&] {
                for (const auto& file :
                     Session->Screenshot().TakeDue(Session->Host().GetEngine().Time().time, run.Finished()))
                    if (!Step->SavePng(file)) LoopCode = 1;
            },
        };
        const platform::FrameStep::Result frame = Step->Run(hooks);
        if (frame.Kind == platform::FrameStep::Outcome::Ran) Session->Stats().Add(frame.FrameSeconds);
        if (!run.Finished() && frame.Kind != platform::FrameStep::Outcome::Closed) return true;
        End();
        return false;
    }

    void End() {
        // The page cannot wait on a fetch still in flight: it ends without it.
        const int code = Session->Finish(LoopCode, [] { return true; });
        // The game stays as it was, so the page keeps showing the last frame.
        engine::Log::Flush();
        platform::SyncBrowserStorage();  // the log and the events, after the save's own copies
        platform::TellPageGameEnded(code);
    }
};

// Splits the browser build's own options from the game's; false on a malformed one.
bool TakeBrowserOptions(int argc, char** argv, std::vector<std::string>& gameArgs, bool& fixedStep,
                        std::string& remoteConfig) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fixed-step") {
            fixedStep = true;
        } else if (arg == "--remote-config") {
            if (i + 1 >= argc) {
                std::cerr << "zorvell: --remote-config needs an address\n";
                return false;
            }
            remoteConfig = argv[++i];
        } else {
            gameArgs.push_back(arg);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args{"zorvell", "--data-dir", platform::BROWSER_DATA_DIR.string()};
    bool fixedStep = false;
    std::string remoteConfig;
    if (!TakeBrowserOptions(argc, argv, args, fixedStep, remoteConfig)) return app::EXIT_USAGE;
    if (!remoteConfig.empty()) {
        // A settings file of one section; the stand-in checks the address like any other.
        std::ofstream(SETTINGS_FILE) << nlohmann::json{{"remoteConfig", {{"url", remoteConfig}}}}.dump();
        args.insert(args.end(), {"--settings", SETTINGS_FILE});
    }
    std::vector<const char*> argvGame;
    for (const std::string& arg : args) argvGame.push_back(arg.c_str());

    auto run = std::make_unique<BrowserRun>();
    if (auto exit = app::ParseCommandLine(static_cast<int>(argvGame.size()), argvGame.data(), run->Options,
                                          std::cout, std::cerr))
        return *exit;
    if (run->Options.Headless) {
        std::cerr << "zorvell: --headless: a page always has its canvas\n";
        return app::EXIT_USAGE;
    }
    run->Inputs = host::PrepareRun(run->Options, ASSETS_DIR, std::cerr);
    if (!run->Inputs) return app::EXIT_USAGE;
    int code = app::EXIT_OK;
    run->Session = app::GameSession::Start(run->Options, *run->Inputs, std::cout, std::cerr, code);
    if (!run->Session) return code;
    platform::KeepSaved(engine::Prefs::Current());
    platform::FrameStep::Options step;
    if (fixedStep) step.FixedDelta = FIXED_STEP_SECONDS;
    step.WaitWhileHidden = false;
    host::GameHost& host = run->Session->Host();
    run->Step = std::make_unique<platform::FrameStep>(*run->Session->Window(), host.GetEngine(), host.Ui(),
                                                      host.Render(), step);
    engine::Log::Info("browser: frames from the page's animation frames{}",
                      fixedStep ? ", fixed 1/60 s step" : "");
    platform::RunInBrowser([run = std::shared_ptr<BrowserRun>(std::move(run))] { return run->Frame(); });
    return app::EXIT_OK;
}
