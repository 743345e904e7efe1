// The zorvell command line and what AppMain does with bad input: every
// problem with what the user typed or named is one clear line and exit code 2,
// before anything runs.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "common/TempDir.h"

namespace app {
namespace {

// What one run of the program left behind. The code stays -1 until AppMain has returned, so it
// cannot pass for a real exit code of 0, 1 or 2.
struct Invocation {
    int code = -1;
    std::string out;
    std::string err;
};

std::filesystem::path AssetsDir() {
    // The environment variable wins when it is set and not empty. Otherwise the path is joined at
    // compile time from the source folder macro.
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return ZORVELL_SOURCE_DIR "/assets";
}

// Runs the whole program in this process, with its output and errors caught in strings.
Invocation Zorvell(std::vector<std::string> args) {
    args.insert(args.begin(), "zorvell");
    // The pointers refer to the strings in args, so args must not change after this point. The
    // program name is inserted before they are collected.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Invocation result;
    result.code = AppMain(static_cast<int>(argv.size()), argv.data(), AssetsDir(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Runs just the parser. An empty result means carry on, and a value is the exit code to stop with.
// The error text is copied out when the caller passes a place for it.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& options, std::string* err = nullptr) {
    args.insert(args.begin(), "zorvell");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o, e;
    auto exit = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, o, e);
    if (err) *err = e.str();
    return exit;
}

TEST(CommandLine, ParsesEveryOption) {
    AppOptions o;
    // An exit code of 0 would fail this check too, because an optional holding 0 still counts as
    // true.
    EXPECT_FALSE(Parse({"--headless", "--data-dir",      "/tmp/z", "--settings", "s.json",  "--scene",
                        "GameScene",  "--stage",         "7",      "--input",    "in.json", "--seconds",
                        "2.5",        "--fps",           "30",     "--seed",     "42",      "--screenshot",
                        "shot.png",   "--screenshot-at", "1.5",    "--report",   "r.json",  "--size",
                        "720x1280",   "--demo"},
                       o));
    EXPECT_TRUE(o.Headless);
    EXPECT_TRUE(o.Demo);
    EXPECT_EQ(o.DataDir, "/tmp/z");
    EXPECT_EQ(o.SettingsFile, "s.json");
    EXPECT_EQ(o.Scene, "GameScene");
    EXPECT_EQ(o.Stage, 7);
    EXPECT_EQ(o.InputFile, "in.json");
    // 2.5 and the 1.5 below are exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(o.Seconds, 2.5f);
    EXPECT_EQ(o.Fps, 30);
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.ScreenshotFile, "shot.png");
    // The times are a list, and one --screenshot-at gives a list of one.
    EXPECT_EQ(o.ScreenshotTimes, std::vector<float>{1.5f});
    EXPECT_EQ(o.ReportFile, "r.json");
    EXPECT_EQ(o.Size, glm::ivec2(720, 1280));

    // An empty command line is valid. The stage, length and seed stay unset instead of taking a
    // default number, so the program can tell that they were not given.
    AppOptions defaults;
    EXPECT_FALSE(Parse({}, defaults));
    EXPECT_FALSE(defaults.Headless);
    EXPECT_EQ(defaults.Fps, 60);
    EXPECT_EQ(defaults.Size, glm::ivec2(540, 960));
    EXPECT_FALSE(defaults.Stage);
    EXPECT_FALSE(defaults.Seconds);
    EXPECT_FALSE(defaults.Seed);
}

TEST(CommandLine, UsageErrorsExitWithCode2) {
    // The cases cover an unknown option, a stray argument, a missing value, text where a number
    // belongs, zero and negative numbers, and sizes with one part, three parts or a zero side.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},         {"extra-argument"}, {"--fps"},           {"--fps", "0"},
        {"--fps", "sixty"},       {"--stage", "0"},   {"--stage", "-3"},   {"--seconds", "0"},
        {"--seconds", "-1"},      {"--size", "540"},  {"--size", "0x960"}, {"--size", "540x960x2"},
        {"--screenshot-at", "1"},  // needs --screenshot
    };
    for (const auto& args : bad) {
        AppOptions o;
        std::string err;
        EXPECT_EQ(Parse(args, o, &err), 2) << args.front();
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // message begins with the program name.
        EXPECT_EQ(err.rfind("zorvell: ", 0), 0u) << err;
    }
}

TEST(CommandLine, HelpListsTheOptionsAndExitsWith0) {
    const Invocation help = Zorvell({"--help"});
    EXPECT_EQ(help.code, 0);
    // A plain substring search, so the entry for --screenshot is also satisfied by
    // --screenshot-at.
    for (const char* option :
         {"--headless", "--data-dir", "--settings", "--scene", "--stage", "--input", "--seconds", "--fps",
          "--seed", "--screenshot", "--screenshot-at", "--report", "--size", "--demo"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(AppMain, RejectsBadFilesAndScriptsBeforeRunning) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    {
        // The second step is the bad one, and the expected message calls it step 2, so steps are
        // counted from 1. Each temporary stream closes at the end of its statement, so the files
        // are complete before AppMain reads them.
        std::ofstream(dir / "bad-step.json") << R"({"steps": [{"wait": 1}, {"swipe": {"from": [0, 0]}}]})";
        std::ofstream(dir / "broken.json") << R"({"steps": [)";
        // Valid JSON, but an array, so it gets past the parser and fails the check for an object.
        std::ofstream(dir / "settings.json") << R"([1, 2])";
        std::ofstream(dir / "ok.json") << R"({"steps": [{"wait": 0.1}]})";
    }
    // Extra arguments and a piece of the error they should cause. A null message marks a run that
    // should succeed.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string okScript = (dir / "ok.json").string();
    // Most cases pass a good script as well, so that the one bad argument is what stops the run.
    // The temporary folder itself is also tried as an input file, since a folder may open but
    // cannot be read.
    const Case cases[] = {
        {{"--input", (dir / "bad-step.json").string()}, "step 2: swipe: 'to' is missing"},
        {{"--input", (dir / "broken.json").string()}, "script: not valid JSON"},
        {{"--input", (dir / "missing.json").string()}, "--input: cannot read"},
        {{"--input", dir.Path().string()}, "--input: cannot read"},
        {{"--settings", (dir / "settings.json").string(), "--input", okScript}, "must be a JSON object"},
        {{"--settings", (dir / "none.json").string(), "--input", okScript}, "cannot read settings"},
        {{"--seconds", "1"}, nullptr},  // headless without a way to end is fine with --seconds ...
        {{}, "--headless needs --input FILE or --seconds S"},  // ... but not with neither
        {{"--input", okScript, "--report", (dir / "no" / "r.json").string()}, "--report: no folder"},
        {{"--input", okScript, "--screenshot", (dir / "no" / "s.png").string()}, "--screenshot: no folder"},
        {{"--input", okScript, "--scene", "NoSuchScene"}, "no scene named 'NoSuchScene'"},
    };
    for (const Case& c : cases) {
        // Every case runs headless on a data folder inside the temporary one, away from the user's
        // own save.
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Invocation result = Zorvell(args);
        // The accepted case really plays its one second before returning 0.
        if (!c.message) {
            EXPECT_EQ(result.code, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Counting newlines catches a second message or a stack of follow-up errors, which the
        // substring check would let through.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line: " << result.err;
    }
}

TEST(AppMain, HeadlessDemoPrintsItsReportAndWritesTheSaveAndLog) {
    engine::test::TempDir dir;
    const std::filesystem::path report = dir / "report.json";
    const Invocation result =
        Zorvell({"--headless", "--demo", "--data-dir", (dir / "data").string(), "--report", report.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    // The whole standard output is parsed, so a stray line printed around the report would throw
    // and fail the test.
    const auto printed = nlohmann::json::parse(result.out);
    for (const char* key : {"outcome", "level", "stage", "frames", "time", "cuts", "step", "events"})
        EXPECT_TRUE(printed.contains(key)) << key;
    EXPECT_GT(printed["frames"].get<int>(), 0);
    std::ifstream in(report);
    std::stringstream written;
    written << in.rdbuf();
    // The comparison is byte for byte, including any line end.
    EXPECT_EQ(written.str(), result.out) << "--report holds what the demo printed";
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "zorvell.log"));
}

TEST(AppMain, DemoWithoutADataDirLeavesThePlayersSaveAlone) {
    engine::test::TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer is tested for null but not read.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const Invocation result = Zorvell({"--headless", "--demo", "--seconds", "0.5"});
    // A variable that was unset is removed again, not left empty, as the two can mean different
    // things to later tests.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // The environment is restored before this check, because a failing ASSERT leaves the test at
    // once and would skip the restoring.
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(home / "zorvell")) << "the default data directory is not used";
    EXPECT_TRUE(nlohmann::json::parse(result.out).contains("frames"));
}

TEST(AppMain, SecondsEndTheRunAndTheScreenshotMustBeReached) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    // The run ends at 0.5 s, before the screenshot time of 2 s. The arguments are valid, so this
    // fails with code 1 after running, not with the usage code 2.
    const Invocation late =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--screenshot",
                 (dir / "late.png").string(), "--screenshot-at", "2"});
    EXPECT_EQ(late.code, 1);
    EXPECT_NE(late.err.find("not taken at 2 s"), std::string::npos) << late.err;

    const std::filesystem::path report = dir / "r.json";
    const Invocation run =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--fps", "30",
                 "--report", report.string(), "--screenshot", (dir / "end.png").string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "end.png")) << "without --screenshot-at: the last frame";
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    // 0.5 × 30 = 15 frames. The count follows from --fps, so it does not depend on how fast the
    // machine runs.
    EXPECT_EQ(json["frames"], 15) << "0.5 s at 30 fps";
    EXPECT_EQ(json["outcome"], "none");
    EXPECT_EQ(json["step"], 0);
}

}  // namespace
}  // namespace app
