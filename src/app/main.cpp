// zorvell: the game in a window, or headless for tests, stage checks and
// benchmarks. Everything but this entry point lives in the `app` library;
// `zorvell verify-stages …` is the stage check of tools/stages,
// `zorvell render-icons …` the skin icon renderer of tools/icons,
// `zorvell serve-config FILE` serves a remote configuration (app/ServeConfigCommand.h).

#include <iostream>
#include <string_view>

#include "app/AppMain.h"
#include "app/ServeConfigCommand.h"
#include "tools/icons/RenderIconsCommand.h"
#include "tools/stages/VerifyStagesCommand.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == tools::VERIFY_STAGES_COMMAND)
        return tools::VerifyStagesMain(argc - 1, argv + 1, ZORVELL_SOURCE_DIR "/assets", std::cout,
                                       std::cerr);
    if (argc > 1 && std::string_view(argv[1]) == tools::RENDER_ICONS_COMMAND)
        return tools::RenderIconsMain(argc - 1, argv + 1, ZORVELL_SOURCE_DIR "/assets", std::cout, std::cerr);
    if (argc > 1 && std::string_view(argv[1]) == app::SERVE_CONFIG_COMMAND)
        return app::ServeConfigMain(argc - 1, argv + 1, std::cout, std::cerr);
    return app::AppMain(argc, argv, ZORVELL_SOURCE_DIR "/assets", std::cout, std::cerr);
}
