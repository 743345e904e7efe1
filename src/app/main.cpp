// zorvell: the game in a window, or headless for tests, stage checks and
// benchmarks. Everything but this entry point lives in the `app` library.
// The subcommands (`zorvell verify-stages …` of tools/stages, `zorvell
// render-icons …` of tools/icons, `zorvell serve-config FILE` of
// app/ServeConfigCommand.h) come from one table that each of them fills.

#include <filesystem>
#include <iostream>

#include "app/AppMain.h"
#include "app/ServeConfigCommand.h"
#include "host/Subcommands.h"
#include "tools/icons/RenderIconsCommand.h"
#include "tools/stages/VerifyStagesCommand.h"

int main(int argc, char** argv) {
    host::Subcommands commands;
    tools::AddStageCommands(commands);
    tools::AddIconCommands(commands);
    app::AddServeConfigCommand(commands);

    const std::filesystem::path assets = ZORVELL_SOURCE_DIR "/assets";
    if (const host::Subcommand* command = commands.Find(argc, argv))
        return host::Subcommands::Run(*command, argc, argv, assets, std::cout, std::cerr);
    return app::AppMain(argc, argv, assets, std::cout, std::cerr, commands.Help());
}
