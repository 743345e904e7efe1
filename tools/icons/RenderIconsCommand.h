#pragma once
// `zorvell render-icons`: renders the skin icons of the collection screen
// from the skin templates (every templates/Skins/*.json, or the ones named)
// into transparent PNGs under the asset root, icons/<template path>.png.
//
//   zorvell render-icons                      # every skin, into assets/icons/Skins/
//   zorvell render-icons --template Skins/Skin_03 --out /tmp/icons --size 512

#include <filesystem>
#include <ostream>

namespace host {
class Subcommands;
}

namespace tools {

inline constexpr const char* RENDER_ICONS_COMMAND = "render-icons";
/// Folder of the skin templates under templates/, and of their icons under icons/.
inline constexpr const char* SKIN_TEMPLATE_FOLDER = "Skins";

/// Runs the command (argv[0] is "render-icons"); 0 when every icon was written.
int RenderIconsMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                    std::ostream& out, std::ostream& err);

/// Adds `render-icons` to the program's subcommands.
void AddIconCommands(host::Subcommands& commands);

}  // namespace tools
