// Headless runs of the real app pieces (host, script player, frame loop,
// report) on the engine showcase with a test panel laid over it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/run/RunSession.h"
#include "host/GameHost.h"
#include "host/HeadlessLoop.h"
#include "host/TestPanel.h"

namespace scenario {
namespace {

using engine::test::AssetsDir;

engine::InputScript Script(const std::string& text) {
    engine::ScriptError error;
    auto script = engine::InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error.ToString();
    return script ? *script : engine::InputScript{};
}

// A tap on the panel's button, then a world-space swipe across the showcase
// through the main camera, then the app paused for a moment and resumed.
const char* SMOKE_SCRIPT = R"({"steps": [
    {"wait": 0.5},
    {"tap": "TestButton"},
    {"waitFor": "clear-screen", "timeout": 1},
    {"swipe": {"from": [-2.0, 1.0], "to": [2.0, 1.5], "space": "world", "duration": 0.25}},
    {"pause": true},
    {"wait": 0.5},
    {"pause": false}]})";

struct RunResult {
    engine::RunReport report;
    std::vector<glm::vec3> worldDrags;
    int downs = 0;
    int ups = 0;
    std::vector<bool> pauses;
    bool screenshotTaken = false;
};

// One headless run of the showcase in a fresh data directory.
RunResult RunShowcase(const std::string& script, std::uint64_t seed = 1,
                      std::filesystem::path screenshot = {}) {
    engine::test::TempDir dir("zorvell-scenario");
    host::RunOptions options;
    options.Headless = true;
    host::RunInputs inputs;
    inputs.DataDir = dir.Path();
    inputs.AssetsDir = AssetsDir();
    inputs.Seed = seed;
    engine::Screen::SetSize(options.Size);

    host::GameHost host(inputs, options);
    engine::Engine& engine = host.GetEngine();
    EXPECT_TRUE(engine.LoadSceneNow("Showcase"));
    SwipeProbe& probe = AddTestPanel(engine);
    engine::RunSession run(engine, {Script(script), 10.0f}, host.ScriptHooks());
    host::ScreenshotPlan shot(screenshot, {});
    host::FrameStats stats;
    EXPECT_EQ(host::RunHeadlessLoop(host, run, 60, shot, stats), 0);
    return {run.Report(), probe.WorldDrags, probe.Downs, probe.Ups, probe.Pauses, shot.AllTaken()};
}

TEST(HeadlessRun, ShowcaseSmokeTapAndSwipeReachTheUiAndTheReport) {
    const RunResult result = RunShowcase(SMOKE_SCRIPT);
    const engine::RunReport& report = result.report;
    EXPECT_TRUE(report.Error.empty()) << report.Error;
    EXPECT_EQ(report.Outcome, "none");
    EXPECT_EQ(report.Step, 7);
    EXPECT_EQ(report.Cuts, 1);
    EXPECT_EQ(report.Level, 1);
    EXPECT_EQ(report.Stage, "Panel");
    ASSERT_EQ(report.Events.size(), 2u);
    EXPECT_EQ(report.Events[0].Name, "clear-screen");
    // Down after the frame at 0.5 s, up one frame later, clicked in the frame after that.
    EXPECT_NEAR(report.Events[0].Time, 0.5f + 2.0f / 60.0f, 1e-4f);
    EXPECT_EQ(report.Events[1].Name, "cut");

    // The tap went to the button on top, the swipe to the area beneath it;
    // the swipe's drags lie on the scripted world line, seen through the
    // camera and back.
    EXPECT_EQ(result.downs, 1);
    EXPECT_EQ(result.ups, 1);
    ASSERT_GE(result.worldDrags.size(), 10u);
    for (const glm::vec3& p : result.worldDrags) {
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        EXPECT_GE(p.x, -2.0f - 1e-2f);
        EXPECT_LE(p.x, 2.0f + 1e-2f);
        EXPECT_NEAR(p.y, 1.0f + 0.5f * (p.x + 2.0f) / 4.0f, 2e-2f) << "on the line from (-2, 1) to (2, 1.5)";
    }
    EXPECT_NEAR(result.worldDrags.back().x, 2.0f, 1e-2f);
    EXPECT_NEAR(result.worldDrags.back().y, 1.5f, 1e-2f);

    EXPECT_EQ(result.pauses, (std::vector<bool>{true, false})) << "pause and resume reach the components";
    EXPECT_GT(report.Frames, 60u);
    EXPECT_NEAR(report.Time, static_cast<float>(report.Frames) / 60.0f, 1e-3f);
}

TEST(HeadlessRun, TwoRunsOfTheSameScriptWriteIdenticalReports) {
    const std::string first = RunShowcase(SMOKE_SCRIPT, 7).report.ToJsonText();
    const std::string second = RunShowcase(SMOKE_SCRIPT, 7).report.ToJsonText();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"cut\""), std::string::npos) << first;
}

TEST(HeadlessRun, ATapOnAMissingElementEndsTheRunWithTheStep) {
    const RunResult result =
        RunShowcase(R"({"steps": [{"wait": 0.1}, {"tap": "NoSuchButton"}, {"wait": 5}]})");
    EXPECT_EQ(result.report.Step, 2);
    EXPECT_EQ(result.report.Error, "step 2: tap: no UI element named 'NoSuchButton' is shown");
    EXPECT_EQ(result.report.Frames, 6u);
}

TEST(HeadlessRun, ScreenshotIsAPngOfTheFrameSize) {
    engine::test::TempDir dir;
    const std::filesystem::path file = dir / "shot.png";
    const RunResult result = RunShowcase(R"({"steps": [{"wait": 0.2}]})", 1, file);
    ASSERT_TRUE(result.screenshotTaken);
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    ASSERT_TRUE(in) << "no PNG written";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    const auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
}

}  // namespace
}  // namespace scenario
