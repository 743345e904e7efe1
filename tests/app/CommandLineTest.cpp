// The zorvell command line and what AppMain does with bad input: every
// problem with what the user typed or named is one clear line and exit code 2,
// before anything runs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"

namespace app {
namespace {

using host::RunOptions;

// What one run of AppMain left behind. The code starts at -1, which no test here expects, so a
// value that was never set cannot pass.
struct Invocation {
    int code = -1;
    std::string out;
    std::string err;
};

using engine::test::AssetsDir;

// Runs the whole app inside the test process with its output caught in strings. The program name
// goes in before the pointers are collected: argv points into the strings of `args`, and a later
// insertion could move them. No subcommand text is passed.
Invocation Zorvell(std::vector<std::string> args) {
    args.insert(args.begin(), "zorvell");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Invocation result;
    result.code = AppMain(static_cast<int>(argv.size()), argv.data(), AssetsDir(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Runs the parser alone, without starting the app. An empty result means the command line was
// accepted and the run may go on; a number is the exit code to stop with. Text for standard output
// is dropped, and error text is handed over only when the caller asks for it.
std::optional<int> Parse(std::vector<std::string> args, RunOptions& options, std::string* err = nullptr) {
    args.insert(args.begin(), "zorvell");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o, e;
    auto exit = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, o, e);
    if (err) *err = e.str();
    return exit;
}

TEST(CommandLine, ParsesEveryOption) {
    RunOptions o;
    // EXPECT_FALSE tests whether the optional is empty, not its number: even an exit code of 0
    // would fail here, since it would mean stopping.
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
    // Exact comparison is fine here, as 2.5 and, further down, 1.5 have exact float values.
    EXPECT_EQ(o.Seconds, 2.5f);
    EXPECT_EQ(o.Fps, 30);
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.ScreenshotFile, "shot.png");
    EXPECT_EQ(o.ScreenshotTimes, std::vector<float>{1.5f});
    EXPECT_EQ(o.ReportFile, "r.json");
    EXPECT_EQ(o.Size, glm::ivec2(720, 1280));

    // With no arguments the parser still accepts the line. Stage, seconds and seed stay empty
    // instead of taking a number, so "not given" can be told apart from a given value.
    RunOptions defaults;
    EXPECT_FALSE(Parse({}, defaults));
    EXPECT_FALSE(defaults.Headless);
    EXPECT_EQ(defaults.Fps, 60);
    EXPECT_EQ(defaults.Size, glm::ivec2(540, 960));
    EXPECT_FALSE(defaults.Stage);
    EXPECT_FALSE(defaults.Seconds);
    EXPECT_FALSE(defaults.Seed);
}

TEST(CommandLine, UsageErrorsExitWithCode2) {
    // Each row is a complete command line that must be refused. The rows cover unknown names,
    // missing or malformed values, numbers just outside their range (0 for --fps, --stage and
    // --seconds) and options given without the one they depend on.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"extra-argument"},
        {"--fps"},
        {"--fps", "0"},
        {"--fps", "sixty"},
        {"--stage", "0"},
        {"--stage", "-3"},
        {"--seconds", "0"},
        {"--seconds", "-1"},
        {"--size", "540"},
        {"--size", "0x960"},
        {"--size", "540x960x2"},
        {"--screenshot-at", "1"},                                  // needs --screenshot
        {"--headless", "--trace-every", "5"},                      // needs --trace
        {"--headless", "--trace", "t.csv", "--trace-every", "0"},  //
        {"--trace", "t.csv"},                                      // needs --headless
        {"--set", "Boar.Animal.speed=1"},                          // needs --stage
        {"--stage", "22", "--set", "Boar.Animal.speed"},           // no value
        {"--stage", "22", "--set", "Boar.Animal.label=Fire"},      // not JSON
    };
    for (const auto& args : bad) {
        RunOptions o;
        std::string err;
        EXPECT_EQ(Parse(args, o, &err), 2) << args.front();
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the program's name.
        EXPECT_EQ(err.rfind("zorvell: ", 0), 0u) << err;
    }
}

// The text about subcommands comes from the caller of AppMain, so the test passes its own and
// expects to find it unchanged in the help. The second call, through Zorvell, passes none, and
// then the heading must be missing too.
TEST(CommandLine, HelpListsTheOptionsAndTheSubcommandsAndExitsWith0) {
    const std::string subcommands = "Subcommands:\n  zorvell verify-stages  Judge every stage\n";
    const char* argv[] = {"zorvell", "--help"};
    std::ostringstream out, err;
    EXPECT_EQ(AppMain(2, argv, AssetsDir(), out, err, subcommands), 0);
    // Packs the three results in the order of the struct's fields; 0 stands in for the code
    // already checked above.
    const Invocation help{0, out.str(), err.str()};
    for (const char* option : {"--headless", "--data-dir", "--settings", "--scene", "--stage", "--input",
                               "--seconds", "--fps", "--seed", "--screenshot", "--screenshot-at", "--report",
                               "--size", "--demo", "--trace", "--trace-every", "--set"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find(subcommands), std::string::npos) << help.out;
    EXPECT_EQ(Zorvell({"--help"}).out.find("Subcommands"), std::string::npos) << "none given, none listed";
    // Each option's line reads as words: no validator names glued to the value's name.
    for (const char* glued : {":a stage id", ":SECONDS", ":NONNEGATIVE", "Needs:", ":INT in"})
        EXPECT_EQ(help.out.find(glued), std::string::npos) << glued << " in\n" << help.out;
}

// A --set argument is split into object path, component, field and a JSON value.
// "Boar.Animal.speed=0.5" gives the path "Boar" and the number 0.5, not the text "0.5". Giving
// --set twice keeps both overrides, in the order typed.
TEST(CommandLine, SetAndTraceOptionsFillTheRunOptions) {
    RunOptions o;
    EXPECT_FALSE(Parse({"--headless", "--stage", "22", "--trace", "t.csv", "--trace-every", "10", "--set",
                        "Boar.Animal.speed=0.5", "--set", "Boar.transform.position=[1,2,0]"},
                       o));
    EXPECT_EQ(o.TraceFile, "t.csv");
    EXPECT_EQ(o.TraceEvery, 10);
    // An ASSERT, because the lines below index both entries and must not run on a shorter list.
    ASSERT_EQ(o.Overrides.size(), 2u);
    EXPECT_EQ(o.Overrides[0].Path, "Boar");
    EXPECT_EQ(o.Overrides[0].Value, 0.5);
    EXPECT_EQ(o.Overrides[1].Component, "transform");
}

// These overrides are well formed, so parsing alone cannot refuse them; they fail when compared
// with what the stage contains. The exit code is still 2, as for any other mistake in what was
// typed.
TEST(AppMain, ASetThatNamesNothingInTheStageStopsTheRunWithCode2) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    // A headless run needs an input file or a time limit, so a script is given to leave the
    // override as the only thing wrong.
    const std::string solution = (AssetsDir() / "solutions/Stage_022.json").string();
    // One spelling mistake per row, moving along the path: first the object, then the component,
    // then the field. Each message must name the part that was not found.
    const std::pair<const char*, const char*> cases[] = {
        {"Bor.Animal.speed=1", "override 'Bor.Animal.speed=1': no object 'Stage_022/Bor'"},
        {"Boar.Animl.speed=1",
         "no component 'Animl' (it has RigidBody, CapsuleCollider, Animal, and the transform)"},
        {"Boar.Animal.sped=1", "component 'Animal': field 'sped': no such field"},
    };
    for (const auto& [set, message] : cases) {
        const Invocation run = Zorvell({"--headless", "--data-dir", data, "--scene", "GameScene", "--stage",
                                        "22", "--input", solution, "--set", set});
        EXPECT_EQ(run.code, 2) << set;
        EXPECT_NE(run.err.find("zorvell: --set: templates/Stages/Stage_022.json: "), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST(AppMain, RejectsBadFilesAndScriptsBeforeRunning) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    {
        // The first step is valid and the second lacks its "to", so the expected message says
        // "step 2": steps are counted from 1. Each stream here is a temporary that closes at the
        // end of its statement, so the files are complete before a run reads them.
        std::ofstream(dir / "bad-step.json") << R"({"steps": [{"wait": 1}, {"swipe": {"from": [0, 0]}}]})";
        std::ofstream(dir / "broken.json") << R"({"steps": [)";
        std::ofstream(dir / "settings.json") << R"([1, 2])";
        std::ofstream(dir / "ok.json") << R"({"steps": [{"wait": 0.1}]})";
        // The largest double is about 1.8e308, so 1e400 cannot be stored and the parser itself
        // reports the overflow. The next file shows that this also holds for a number in a field
        // that is only a comment.
        std::ofstream(dir / "overflow.json") << R"({"steps": [{"wait": 1e400}]})";
        std::ofstream(dir / "overflow-comment.json") << R"({"comment": -1e999, "steps": []})";
        // The spaces alone are 1 MiB (1048576 bytes) and the brackets and key add 13 more. The
        // content is valid JSON, so only its size can be the reason for refusing it.
        std::ofstream(dir / "huge.json") << R"({"steps": [)" << std::string(1024 * 1024, ' ') << "]}";
        // Half a second over the limit of 86400, to test the edge; the two files after it go far
        // beyond.
        std::ofstream(dir / "endless-wait.json") << R"({"steps": [{"wait": 86400.5}]})";
        std::ofstream(dir / "endless-timeout.json") << R"({"steps": [{"waitFor": "goal", "timeout": 1e30}]})";
        std::ofstream(dir / "endless-swipe.json")
            << R"({"steps": [{"swipe": {"from": [0, 0], "to": [1, 1], "duration": 1e9}}]})";
        std::ofstream(dir / "overflow-settings.json") << R"({"seed": 1, "ads": {"fillRate": 1e309}})";
    }
    // An empty message marks a case that must succeed; otherwise the message is a piece of text
    // that the error output must contain.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> message;
    };
    // Waits only 0.1 seconds of game time, so the cases that are allowed to run end quickly.
    const std::string okScript = (dir / "ok.json").string();
    // Cases with a second mistake would hide which check answered, so most rows add the valid
    // script next to the one bad option. A folder given as the input file must fail like a missing
    // one. "/dev/zero" never ends, so the size limit has to stop the reading itself. The largest
    // accepted seed, 18446744073709551615, is 2 to the power of 64 minus 1; one more must be
    // refused, not wrapped round to 0.
    const Case cases[] = {
        {{"--input", (dir / "bad-step.json").string()}, "step 2: swipe: 'to' is missing"},
        {{"--input", (dir / "broken.json").string()}, "script: not valid JSON"},
        {{"--input", (dir / "missing.json").string()}, "--input: cannot read"},
        {{"--input", dir.Path().string()}, "--input: cannot read"},
        {{"--settings", (dir / "settings.json").string(), "--input", okScript}, "must be a JSON object"},
        {{"--settings", (dir / "none.json").string(), "--input", okScript}, "cannot read settings"},
        {{"--seconds", "1"}, std::nullopt},  // headless without a way to end is fine with --seconds ...
        {{}, "--headless needs --input FILE or --seconds S"},  // ... but not with neither
        {{"--input", okScript, "--report", (dir / "no" / "r.json").string()}, "--report: no folder"},
        {{"--input", okScript, "--screenshot", (dir / "no" / "s.png").string()}, "--screenshot: no folder"},
        {{"--input", okScript, "--scene", "NoSuchScene"}, "no scene named 'NoSuchScene'"},
        // Numbers beyond a double anywhere, huge files, endless times, bad seeds.
        {{"--input", (dir / "overflow.json").string()},
         "script: not valid JSON ([json.exception.out_of_range.406]"},
        {{"--input", (dir / "overflow-comment.json").string()}, "number overflow parsing '-1e999'"},
        {{"--input", (dir / "huge.json").string()}, "script: larger than 1 MiB"},
        {{"--input", "/dev/zero"}, "script: larger than 1 MiB"},
        {{"--input", (dir / "endless-wait.json").string()},
         "step 1: wait must be at most 86400 seconds (a day)"},
        {{"--input", (dir / "endless-timeout.json").string()},
         "step 1: waitFor: 'timeout' must be at most 86400 seconds (a day)"},
        {{"--input", (dir / "endless-swipe.json").string()},
         "step 1: swipe: 'duration' must be at most 86400 seconds (a day)"},
        {{"--settings", (dir / "overflow-settings.json").string(), "--input", okScript}, "not valid JSON"},
        {{"--settings", (dir / "huge.json").string(), "--input", okScript}, "larger than 1 MiB"},
        {{"--seconds", "86401"}, "--seconds: '86401' is not a number of seconds above 0 and at most 86400"},
        {{"--seconds", "1e400"}, "--seconds: '1e400' is not a number of seconds"},
        {{"--input", okScript, "--seed", "-1"},
         "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {{"--input", okScript, "--seed", "18446744073709551616"},
         "is not a whole number from 0 to 1844674407370955161"},
        {{"--input", okScript, "--seed", "7x"}, "--seed: '7x' is not a whole number"},
        {{"--input", okScript, "--seed", "18446744073709551615"}, std::nullopt},  // the largest seed is fine
        {{"--input", okScript, "--fps", "1001"}, "--fps: '1001' is not a whole number from 1 to 1000"},
        {{"--input", okScript, "--stage", "9999"},
         "--stage: there is no stage 9999 (no file '" +
             (AssetsDir() / "templates/Stages/Stage_9999.json").string() + "'; shipped stages: 1 to"},
        {{"--input", okScript, "--stage", "100000"}, "--stage: '100000' is not a stage id"},
        {{"--input", okScript, "--data-dir", ""}, "--data-dir: the folder name is empty"},
        {{"--input", okScript, "--screenshot", (dir / "s.png").string(), "--screenshot-at", "1,x"},
         "--screenshot-at: '1,x' is not a list of game times"},
        {{"--input", okScript, "--screenshot-at", "1"}, "--screenshot-at needs --screenshot FILE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        // Adds the temporary data folder unless the case brings its own, as the one with an empty
        // name does. Without this the runs would use the default folder of whoever runs the tests.
        if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end())
            args.insert(args.end(), {"--data-dir", data});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Invocation result = Zorvell(args);
        if (!c.message) {
            EXPECT_EQ(result.code, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, 2) << *c.message;
        EXPECT_NE(result.err.find(*c.message), std::string::npos) << result.err;
        // Counting line ends catches both a message spread over several lines and a second message
        // after the first.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line: " << result.err;
    }
}

// The demo ends by itself: neither --input nor --seconds is given. The printed report must parse
// as JSON, so nothing else may be written to standard output during the run.
TEST(AppMain, HeadlessDemoPrintsItsReportAndWritesTheSaveAndLog) {
    engine::test::TempDir dir;
    const std::filesystem::path report = dir / "report.json";
    const Invocation result =
        Zorvell({"--headless", "--demo", "--data-dir", (dir / "data").string(), "--report", report.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto printed = nlohmann::json::parse(result.out);
    for (const char* key : {"outcome", "level", "stage", "frames", "time", "cuts", "step", "events"})
        EXPECT_TRUE(printed.contains(key)) << key;
    EXPECT_GT(printed["frames"].get<int>(), 0);
    std::ifstream in(report);
    std::stringstream written;
    written << in.rdbuf();
    // Compares the texts, not the parsed values, so the file and the output must match byte for
    // byte.
    EXPECT_EQ(written.str(), result.out) << "--report holds what the demo printed";
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "zorvell.log"));
}

// Points the default data location at an empty temporary folder, runs the demo without --data-dir
// and checks that no "zorvell" folder appeared there.
TEST(AppMain, DemoWithoutADataDirLeavesThePlayersSaveAlone) {
    engine::test::TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const Invocation result = Zorvell({"--headless", "--demo", "--seconds", "0.5"});
    // Put back before the first assertion: ASSERT_EQ leaves the test on failure, and later tests
    // would then run with the changed variable. A variable that was not set before is removed, not
    // set to an empty text.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(home / "zorvell")) << "the default data directory is not used";
    EXPECT_TRUE(nlohmann::json::parse(result.out).contains("frames"));
}

TEST(AppMain, SecondsEndTheRunAndTheScreenshotMustBeReached) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    // The run ends at 0.5 s, so the picture due at 2 s is never taken. The command line itself is
    // valid, which is why the code is 1 and not the 2 used for bad input.
    const Invocation late =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--screenshot",
                 (dir / "late.png").string(), "--screenshot-at", "2"});
    EXPECT_EQ(late.code, 1);
    EXPECT_NE(late.err.find("not taken at 2 s"), std::string::npos) << late.err;

    const std::filesystem::path report = dir / "r.json";
    // Half a second at 30 frames per second is 15 frames, a count that does not depend on the
    // machine's speed. With no script, the report's step stays at 0.
    const Invocation run =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--fps", "30",
                 "--report", report.string(), "--screenshot", (dir / "end.png").string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "end.png")) << "without --screenshot-at: the last frame";
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["frames"], 15) << "0.5 s at 30 fps";
    EXPECT_EQ(json["outcome"], "none");
    EXPECT_EQ(json["step"], 0);
}

TEST(AppMain, SeveralScreenshotTimesWriteOneNumberedPictureEachAndOneTimeTheFileItself) {
    engine::test::TempDir dir;
    const std::string data = (dir / "data").string();
    // Three times are given, out of order and with 0.1 twice. A repeated time still gets its own
    // picture, so three files are expected, and the plain name is left unused.
    const Invocation several =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--screenshot",
                 (dir / "shot.png").string(), "--screenshot-at", "0.4,0.1,0.1"});
    ASSERT_EQ(several.code, 0) << several.err;
    // The size check refuses an empty or cut-off file, which a test for existence alone would
    // accept.
    for (const char* name : {"shot-1.png", "shot-2.png", "shot-3.png"})
        EXPECT_GT(std::filesystem::file_size(dir / name), 1000u) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));

    // With a single time the name is used as typed, with no number added.
    const Invocation one =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--screenshot",
                 (dir / "one.png").string(), "--screenshot-at", "0.2"});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "one.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "one-1.png"));

    // The first time, 0.1 s, falls inside the run and the second, 3 s, does not. The picture
    // already taken is kept although the run ends with code 1, and the error gives the numbered
    // name of the one that is missing.
    const Invocation late =
        Zorvell({"--headless", "--data-dir", data, "--scene", "Showcase", "--seconds", "0.5", "--screenshot",
                 (dir / "late.png").string(), "--screenshot-at", "0.1,3"});
    EXPECT_EQ(late.code, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "late-1.png"));
    EXPECT_NE(late.err.find("'" + (dir / "late-2.png").string() + "' not taken at 3 s"), std::string::npos)
        << late.err;
}

}  // namespace
}  // namespace app
