#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <string_view>

namespace app {

namespace {

constexpr int MAX_FPS = 1000;
constexpr int MAX_SIDE = 16384;

// "WxH" with 1 ≤ W, H ≤ MAX_SIDE, digits only ("540x960", "540X960").
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > MAX_SIDE)
            return std::nullopt;
        return value;
    };
    const std::string_view view(text);
    auto w = side(view.substr(0, x)), h = side(view.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return glm::ivec2(*w, *h);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Zorvell: cut the boards, get him to the door.", "zorvell"};
    cli.set_help_flag("-h,--help", "Print this help and exit");

    std::string dataDir, settings, input, screenshot, report, size;
    int stage = 0;
    float seconds = 0.0f, screenshotAt = 0.0f;
    std::uint64_t seed = 0;

    cli.add_flag("--headless", options.Headless, "Run without a window at a fixed frame rate");
    cli.add_flag("--demo", options.Demo,
                 "Play the built-in demo script and print the run report (in a fresh data directory unless "
                 "--data-dir)");
    cli.add_option("--data-dir", dataDir, "Save and log directory (default $XDG_DATA_HOME/zorvell)")
        ->type_name("DIR");
    cli.add_option("--settings", settings, "JSON settings of the service stand-ins")->type_name("FILE");
    cli.add_option("--scene", options.Scene, "First scene (default LoadingScene)")->type_name("NAME");
    auto* stageOption = cli.add_option("--stage", stage, "Play stage ID on every level (debug stage)")
                            ->type_name("ID")
                            ->check(CLI::Range(1, 99999, "a stage id from 1 to 99999"));
    cli.add_option("--input", input, "Input script to play (JSON)")->type_name("FILE");
    auto* secondsOption = cli.add_option("--seconds", seconds, "End the run after S seconds (counted while an ad holds the game)")
                              ->type_name("S")
                              ->check(CLI::Validator(
                                  [](const std::string& text) -> std::string {
                                      double value = 0.0;
                                      if (!CLI::detail::lexical_cast(text, value) || !(value > 0.0) ||
                                          value > 1e9)
                                          return "must be a number of seconds above 0";
                                      return {};
                                  },
                                  "SECONDS"));
    cli.add_option("--fps", options.Fps, "Frames per second of a headless run (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1, MAX_FPS));
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random generator (default: the settings' seed, else 1)")
            ->type_name("N");
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save a PNG of the frame at --screenshot-at")
            ->type_name("FILE");
    auto* screenshotAtOption = cli.add_option("--screenshot-at", screenshotAt,
                                              "Game time of the screenshot, seconds (default: the end)")
                                   ->type_name("S")
                                   ->check(CLI::NonNegativeNumber)
                                   ->needs(screenshotOption);
    cli.add_option("--report", report, "Write the JSON run report to FILE")->type_name("FILE");
    cli.add_option("--size", size, "Window size WxH in pixels (default 540x960)")->type_name("WxH");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "zorvell: " << e.what() << "\nRun with --help for the options.\n";
        return EXIT_USAGE;
    }

    if (!size.empty()) {
        auto parsed = ParseSize(size);
        if (!parsed) {
            err << "zorvell: --size: '" << size << "' is not WxH (for example 540x960)\n";
            return EXIT_USAGE;
        }
        options.Size = *parsed;
    }
    options.DataDir = dataDir;
    options.SettingsFile = settings;
    options.InputFile = input;
    options.ScreenshotFile = screenshot;
    options.ReportFile = report;
    if (*stageOption) options.Stage = stage;
    if (*secondsOption) options.Seconds = seconds;
    if (*seedOption) options.Seed = seed;
    if (*screenshotAtOption) options.ScreenshotAt = screenshotAt;
    return std::nullopt;
}

}  // namespace app
