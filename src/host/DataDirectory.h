#pragma once
// Where the game keeps its save and log: `--data-dir`, else
// $XDG_DATA_HOME/zorvell (when set to an absolute path), else
// ~/.local/share/zorvell.

#include <filesystem>

namespace host {

/// The default data directory for the current user and environment.
std::filesystem::path DefaultDataDirectory();

/// `given` when not empty, else the default.
std::filesystem::path ResolveDataDirectory(const std::filesystem::path& given);

}  // namespace host
