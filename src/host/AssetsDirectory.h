#pragma once
// The asset folder a run reads: $ZORVELL_ASSETS when set and not empty, else
// the folder the program was built with (the source tree's assets/).
//
//   engine::Assets::SetRoot(host::AssetsDirectory(ZORVELL_SOURCE_DIR "/assets"));

#include <filesystem>

namespace host {

/// $ZORVELL_ASSETS, or `fallback` when it is not set or empty.
std::filesystem::path AssetsDirectory(const std::filesystem::path& fallback);

}  // namespace host
