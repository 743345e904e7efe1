#include "app/AppMain.h"

#include <cstdlib>
#include <system_error>

#include "app/CommandLine.h"
#include "app/WindowLoop.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/run/RunSession.h"
#include "host/AssetsDirectory.h"
#include "host/DemoRun.h"
#include "host/GameHost.h"
#include "host/HeadlessLoop.h"
#include "host/RunInputs.h"
#include "platform/os/StopSignals.h"
#include "platform/window/Window.h"

namespace app {

namespace {

using host::DemoRun;
using host::FrameStats;
using host::GameHost;
using host::RunInputs;
using host::RunOptions;
using host::ScreenshotPlan;

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Everything from the game host on; `inputs` have been checked.
int RunGame(const RunOptions& options, RunInputs& inputs, std::ostream& out, std::ostream& err) {
    GameHost host(inputs, options);
    engine::Engine& engine = host.GetEngine();

    engine::RunDef def{std::move(inputs.Script), options.Seconds};
    std::string scene = host.Launch().Scene;
    if (options.Demo) {
        std::string error;
        std::optional<DemoRun> demo = DemoRun::For(engine, inputs.AssetsDir, error);
        if (!demo) {
            err << "zorvell: --demo: " << error << "\n";
            return EXIT_FAILURE_RUN;
        }
        if (options.Scene.empty()) scene = demo->Scene;
        if (!def.Script) {
            def.Script = std::move(demo->Script);
            if (!host.Launch().Stage) host.Launch().Stage = demo->Stage;
        }
        if (!def.Seconds) def.Seconds = DemoRun::SECONDS;
    }
    if (!engine.HasScene(scene)) {
        err << "zorvell: --scene: no scene named '" << scene << "' (scenes: " << Join(host.SceneNames())
            << ")\n";
        return EXIT_USAGE;
    }
    host.Launch().Scene = scene;

    // The window (or the headless frame) sets the screen size before the
    // scene loads, so cameras and the UI start with the right one.
    std::unique_ptr<platform::Window> window;
    if (options.Headless) {
        engine::Screen::SetSize(options.Size);
    } else {
        std::string error;
        window = platform::Window::Create({"Zorvell", options.Size}, error);
        if (!window) {
            err << "zorvell: " << error << " (use --headless to run without a display)\n";
            return EXIT_FAILURE_RUN;
        }
        engine::Screen::SetSize(window->DrawableSize());
    }

    if (!engine.LoadSceneNow(scene)) {
        err << "zorvell: scene '" << scene << "' failed to load (see the log)\n";
        return EXIT_FAILURE_RUN;
    }
    engine::Log::Info(
        "run: scene {}, {}, seed {}", scene,
        options.Headless ? fmt::format("headless at {} fps", options.Fps) : std::string("window"),
        inputs.Seed);

    engine::RunSession run(engine, std::move(def), host.ScriptHooks());
    ScreenshotPlan screenshot(options.ScreenshotFile, options.ScreenshotTimes);
    FrameStats stats;
    int code = options.Headless ? host::RunHeadlessLoop(host, run, options.Fps, screenshot, stats)
                                : RunWindowLoop(host, *window, run, screenshot, stats);
    engine::Log::Info(stats.Describe(options.Headless ? "headless loop" : "window loop"));
    // A fetch still in flight is awaited (bounded) so the next run gets its values; a signal ends at once.
    if (!platform::StopRequested()) host.FinishServices(platform::StopRequested);

    for (const ScreenshotPlan::Shot& shot : screenshot.Shots()) {
        if (shot.Taken) continue;
        err << "zorvell: --screenshot: '" << shot.File.string() << "' not taken at " << shot.At
            << " s, the run ended at " << engine.Time().time << " s\n";
        code = EXIT_FAILURE_RUN;
    }
    const engine::RunReport report = run.Report();
    if (!report.Error.empty()) engine::Log::Error("input script: {}", report.Error);
    if (!options.ReportFile.empty()) {
        std::string error;
        if (!report.Write(options.ReportFile, error)) {
            err << "zorvell: --report: " << error << "\n";
            code = EXIT_FAILURE_RUN;
        }
    }
    if (options.Demo) out << report.ToJsonText();
    return code;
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
    if (inputs->TemporaryDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(inputs->DataDir, ignored);
    }
    return code;
}

}  // namespace app
