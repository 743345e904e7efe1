/*
 * Turns the command line into a list of icons and renders them one after another. Templates named
 * by the user are taken as given; without any, the skin folder under the asset root is listed. One
 * failed icon is reported and the rest are still rendered, and the exit code tells at the end
 * whether any failed.
 */
#include "tools/icons/RenderIconsCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "host/AssetsDirectory.h"
#include "host/ParseCommand.h"
#include "host/Subcommands.h"
#include "tools/icons/IconRenderer.h"

namespace tools {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

/// "Skins/Skin_01", ... for every templates/Skins/*.json, sorted.
std::vector<std::string> SkinTemplates(const std::filesystem::path& assets) {
    std::vector<std::string> paths;
    std::error_code ignored;
    const std::filesystem::path folder = assets / "templates" / SKIN_TEMPLATE_FOLDER;
    // With an error code the iterator does not throw when the folder cannot be opened; the loop is
    // then empty and the caller reports that there are no templates.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(std::string(SKIN_TEMPLATE_FOLDER) + "/" + entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the output the same between runs.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

void AddIconCommands(host::Subcommands& commands) {
    // The call stands outside the assert, because a build with NDEBUG drops the assert's
    // expression and the command would not be added.
    [[maybe_unused]] const bool added = commands.Add(
        {RENDER_ICONS_COMMAND, "Render the skin icons of the collection screen into PNGs", RenderIconsMain});
    assert(added);
}

int RenderIconsMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                    std::ostream& out, std::ostream& err) {
    CLI::App cli{"Renders skin templates into transparent PNG icons with the game's software renderer.",
                 std::string("zorvell ") + RENDER_ICONS_COMMAND};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::vector<std::string> templates;
    std::string outDir;
    // Only the size can be changed by an option; the camera, the turn and the field of view keep
    // the values set in IconDef.
    IconDef defaults;
    cli.add_option("--template", templates, "Template path to render (repeatable; default every Skins/*)")
        ->type_name("PATH");
    cli.add_option("--out", outDir, "Folder of the PNGs (default the asset root's icons/)")->type_name("DIR");
    cli.add_option("--size", defaults.Size, "Side of each icon, pixels (default 256)")
        ->type_name("PX")
        ->check(CLI::Range(16, 4096));
    // A value here means that parsing has already settled how the command ends, so its exit code
    // is passed on before any asset is touched.
    if (auto exit =
            host::ParseCommand(cli, argc, argv, out, err, std::string("zorvell ") + RENDER_ICONS_COMMAND))
        return *exit;

    const std::filesystem::path assets = host::AssetsDirectory(fallbackAssets);
    // The root and the component types must be set before the first template is loaded.
    engine::Assets::SetRoot(assets);
    RegisterIconComponents();
    if (templates.empty()) templates = SkinTemplates(assets);
    if (templates.empty()) {
        err << "zorvell " << RENDER_ICONS_COMMAND << ": no templates under "
            << (assets / "templates" / SKIN_TEMPLATE_FOLDER).string() << "\n";
        return EXIT_FAILED;
    }

    int failed = 0;
    for (const std::string& path : templates) {
        IconDef def = defaults;
        def.TemplatePath = path;
        const std::filesystem::path folder =
            outDir.empty() ? assets / "icons" : std::filesystem::path(outDir);
        // The template path is kept under the folder: Skins/Skin_03 goes to
        // icons/Skins/Skin_03.png.
        def.Output = folder / (path + ".png");
        // The result is not checked here: if the folder cannot be made, saving the PNG fails and
        // that error is reported for the icon.
        std::error_code made;
        std::filesystem::create_directories(def.Output.parent_path(), made);
        std::string error;
        if (RenderIcon(def, error)) {
            out << path << " -> " << def.Output.string() << "\n";
        } else {
            err << "zorvell " << RENDER_ICONS_COMMAND << ": " << path << ": " << error << "\n";
            ++failed;
        }
    }
    return failed == 0 ? EXIT_OK : EXIT_FAILED;
}

}  // namespace tools
