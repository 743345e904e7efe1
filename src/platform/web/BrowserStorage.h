#pragma once
// The save in a browser: the data directory is IndexedDB storage (IDBFS),
// mounted and loaded by the page's start-up script before main() runs (see
// web/pre.js). Writes land in memory first; KeepSaved copies them to
// IndexedDB after each committed write of the save, so a reload finds them.

#include <filesystem>

namespace engine {
class Prefs;
}

namespace platform {

/// Where the page mounts the lasting storage.
inline const std::filesystem::path BROWSER_DATA_DIR = "/data";

/// Copies the data directory to IndexedDB after each committed write of `prefs`.
void KeepSaved(engine::Prefs& prefs);

/// Starts one copy to IndexedDB now (another is queued when one is running).
void SyncBrowserStorage();

}  // namespace platform
