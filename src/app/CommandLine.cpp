/*
 * Turns the command line into host::RunOptions in two passes. CLI11 first stores the flags and the
 * scene name directly and collects the other values as text; small parsers then check the numbers,
 * sizes and times, and a nullopt from them becomes one error line and EXIT_USAGE. The checks run
 * in order and stop at the first failure, so the options may be partly filled when an exit code is
 * returned. They are complete only when ParseCommandLine returns nullopt.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/StdCompat.h"
#include "host/ParseCommand.h"

namespace app {

namespace {

// The frame rate, stage and trace limits are also written as digits in the error texts below, so a
// change here has to be made there too.
constexpr int MAX_FPS = 1000;
constexpr int MAX_SIDE = 16384;
constexpr int MAX_STAGE_ID = 99999;
constexpr int MAX_TRACE_EVERY = 100000;
/// Longest run and latest screenshot, game seconds (a day).
constexpr double MAX_SECONDS = 86400.0;

// "WxH" with 1 ≤ W, H ≤ MAX_SIDE, digits only ("540x960", "540X960").
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    // Splits at the first x. A second one stays in the height part and fails there, as in
    // "540x960x2".
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        // Five digits are enough for MAX_SIDE and cannot overflow an int. Leading zeros count:
        // "00540" is 540, while "000540" is refused.
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops quietly at the first character it cannot use, so the end check is what
        // refuses "960px". It also accepts a minus sign, which the lower bound catches.
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > MAX_SIDE)
            return std::nullopt;
        return value;
    };
    const std::string_view view(text);
    // With "540x" the second substr starts at the end of the text and is empty, which `side`
    // refuses.
    auto w = side(view.substr(0, x)), h = side(view.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return glm::ivec2(*w, *h);
}

// Decimal digits only (no sign, no spaces) within [min, max].
template <class T>
std::optional<T> ParseWhole(std::string_view text, T min, T max) {
    // Checked first because from_chars would accept a minus sign for a signed T.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for T sets `ec`, so 18446744073709551616 is refused for a 64-bit seed
    // instead of wrapping round.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// A plain decimal number of seconds ("2", "2.5", "1e2") in [0, MAX_SECONDS].
std::optional<double> ParseSeconds(std::string_view text) {
    // Lets through only characters of a decimal number, which keeps out words such as "inf" and
    // "nan" before the conversion.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    double value = 0.0;
    auto [end, ec] = engine::ParseDouble(text.data(), text.data() + text.size(), value);
    // The whole text must be used and the value must be in range: "1e2" is 100 seconds, while
    // "1e5" is 100000 and too late. Zero is allowed here, and callers that need more check it
    // themselves.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0 ||
        value > MAX_SECONDS)
        return std::nullopt;
    return value;
}

// "1,2.5,4": one or more times in seconds.
std::optional<std::vector<float>> ParseTimes(std::string_view text) {
    std::vector<float> times;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, substr takes all the remaining text as the last entry. An empty piece,
        // as in "1,,4" or "1,", is refused by ParseSeconds, so one bad entry fails the whole list.
        // Order and duplicates stay as typed.
        auto time = ParseSeconds(text.substr(0, comma));
        if (!time) return std::nullopt;
        times.push_back(static_cast<float>(*time));
        if (comma == std::string_view::npos) return times;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, host::RunOptions& options,
                                    std::ostream& out, std::ostream& err,
                                    const std::string& subcommandsHelp) {
    CLI::App cli{"Zorvell: cut the boards, get him to the door.", "zorvell"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    if (!subcommandsHelp.empty()) cli.footer(subcommandsHelp);

    // Values are taken as text and checked below, so every error names the
    // option and its allowed range in the same words.
    std::string dataDir, settings, input, screenshot, report, size, stage, seconds, fps, seed, screenshotAt;
    std::string trace, traceEvery;
    std::vector<std::string> sets;

    cli.add_flag("--headless", options.Headless, "Run without a window at a fixed frame rate");
    cli.add_flag("--demo", options.Demo,
                 "Play the built-in demo script and print the run report (in a fresh data directory unless "
                 "--data-dir)");
    // The option pointer is kept so that the checks below can tell an option given with an empty
    // value from one left out; the string alone is empty in both cases.
    auto* dataDirOption =
        cli.add_option("--data-dir", dataDir, "Save and log directory (default $XDG_DATA_HOME/zorvell)")
            ->type_name("DIR");
    cli.add_option("--settings", settings, "JSON settings of the service stand-ins")->type_name("FILE");
    cli.add_option("--scene", options.Scene, "First scene (default LoadingScene)")->type_name("NAME");
    auto* stageOption =
        cli.add_option("--stage", stage, "Play stage ID (a shipped stage) on every level")->type_name("ID");
    cli.add_option("--input", input, "Input script to play (JSON, at most 1 MiB)")->type_name("FILE");
    auto* secondsOption =
        cli.add_option("--seconds", seconds,
                       "End the run after S seconds, counted on while an ad holds the game (at most 86400)")
            ->type_name("S");
    auto* fpsOption =
        cli.add_option("--fps", fps, "Frames per second of a headless run, 1 to 1000 (default 60)")
            ->type_name("N");
    auto* seedOption = cli.add_option("--seed", seed,
                                      "Seed of the random generator, a whole number from 0 "
                                      "(default: the settings' seed, else 1)")
                           ->type_name("N");
    cli.add_option("--screenshot", screenshot, "Save a PNG of the frame at --screenshot-at")
        ->type_name("FILE");
    auto* screenshotAtOption =
        cli.add_option("--screenshot-at", screenshotAt,
                       "Game times of the screenshots, seconds, such as 1 or 1,2.5,4 (several times: "
                       "one numbered PNG each; default: the end)")
            ->type_name("S[,S...]");
    cli.add_option("--report", report, "Write the JSON run report to FILE")->type_name("FILE");
    cli.add_option("--size", size, "Window size WxH in pixels (default 540x960)")->type_name("WxH");
    cli.add_option("--trace", trace,
                   "Write a CSV of the characters' positions and states, a row per frame (headless)")
        ->type_name("FILE");
    auto* traceEveryOption =
        cli.add_option("--trace-every", traceEvery,
                       "A --trace row every N frames, 1 to 100000 (default 1; frames with a cut always)")
            ->type_name("N");
    // A vector option would otherwise take the arguments after it as further values; this way each
    // --set takes one, and repeating the option adds more.
    cli.add_option("--set", sets,
                   "Lay a value over the --stage template as it loads, such as 'Boar.Animal.speed=0.5' or "
                   "'Saw.transform.position=[1,2,0]' (repeatable; the file is not changed)")
        ->type_name("PATH.Component.field=JSON")
        ->allow_extra_args(false);

    // Returns here for --help and for errors CLI11 finds itself. The strings above hold their
    // values only after this call.
    if (auto exit = host::ParseCommand(cli, argc, argv, out, err, "zorvell")) return *exit;

    // Builds the common error line, such as: zorvell: --fps: '0' is not a whole number from 1 to
    // 1000.
    auto usage = [&](const char* option, const std::string& text, const char* rule) {
        err << "zorvell: " << option << ": '" << text << "' " << rule << "\n";
        return EXIT_USAGE;
    };
    // An empty name would look the same as no option once copied into the options, and the run
    // would quietly use the default folder. A shell variable that is not set can cause this.
    if (*dataDirOption && dataDir.empty()) {
        err << "zorvell: --data-dir: the folder name is empty (leave the option out for the default "
               "folder)\n";
        return EXIT_USAGE;
    }
    // Tested by its text and not by an option pointer, so an empty --size counts as left out and
    // the default size stays.
    if (!size.empty()) {
        auto parsed = ParseSize(size);
        if (!parsed) return usage("--size", size, "is not WxH (for example 540x960)");
        options.Size = *parsed;
    }
    if (*stageOption) {
        auto id = ParseWhole<int>(stage, 1, MAX_STAGE_ID);
        if (!id) return usage("--stage", stage, "is not a stage id (a whole number from 1 to 99999)");
        options.Stage = *id;
    }
    if (*secondsOption) {
        auto value = ParseSeconds(seconds);
        // ParseSeconds accepts 0, which suits a screenshot time but not the length of a run.
        if (!value || *value <= 0.0)
            return usage("--seconds", seconds,
                         "is not a number of seconds above 0 and at most 86400 (a day)");
        options.Seconds = static_cast<float>(*value);
    }
    if (*fpsOption) {
        auto value = ParseWhole<int>(fps, 1, MAX_FPS);
        if (!value) return usage("--fps", fps, "is not a whole number from 1 to 1000");
        options.Fps = *value;
    }
    if (*seedOption) {
        // The bounds cover the whole 64-bit range, so only malformed or overflowing text fails.
        auto value = ParseWhole<std::uint64_t>(seed, 0, std::numeric_limits<std::uint64_t>::max());
        if (!value) return usage("--seed", seed, "is not a whole number from 0 to 18446744073709551615");
        options.Seed = *value;
    }
    if (*screenshotAtOption) {
        if (screenshot.empty()) {
            err << "zorvell: --screenshot-at needs --screenshot FILE\n";
            return EXIT_USAGE;
        }
        auto times = ParseTimes(screenshotAt);
        if (!times)
            return usage("--screenshot-at", screenshotAt,
                         "is not a list of game times from 0 to 86400 seconds (for example 1,2.5,4)");
        options.ScreenshotTimes = std::move(*times);
    }
    if (*traceEveryOption) {
        auto value = ParseWhole<int>(traceEvery, 1, MAX_TRACE_EVERY);
        if (!value) return usage("--trace-every", traceEvery, "is not a whole number from 1 to 100000");
        // Reached after the number has been checked, so "--trace-every 0" without --trace reports
        // the bad number first.
        if (trace.empty()) {
            err << "zorvell: --trace-every needs --trace FILE\n";
            return EXIT_USAGE;
        }
        options.TraceEvery = *value;
    }
    if (!trace.empty() && !options.Headless) {
        err << "zorvell: --trace needs --headless (the trace follows the fixed frames of a headless run)\n";
        return EXIT_USAGE;
    }
    // Only the form of each change is checked here, and changes are kept in the order given.
    // Whether a path names something in the stage is found out when GameSession reads the
    // template.
    for (const std::string& text : sets) {
        std::string error;
        auto change = engine::FieldOverride::Parse(text, error);
        if (!change) {
            err << "zorvell: --set: " << error << "\n";
            return EXIT_USAGE;
        }
        options.Overrides.push_back(std::move(*change));
    }
    // Only --stage counts: the stage that --demo brings is chosen later, in GameSession, so --demo
    // with --set still needs --stage.
    if (!options.Overrides.empty() && !options.Stage) {
        err << "zorvell: --set needs --stage ID (the stage whose template it changes)\n";
        return EXIT_USAGE;
    }
    // Options left out give empty paths here; GameSession takes an empty trace or report path to
    // mean that no such file is wanted.
    options.DataDir = dataDir;
    options.SettingsFile = settings;
    options.InputFile = input;
    options.ScreenshotFile = screenshot;
    options.ReportFile = report;
    options.TraceFile = trace;
    return std::nullopt;
}

}  // namespace app
