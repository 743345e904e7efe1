/*
 * Picks the asset folder, reading the environment afresh on each call.
 */
#include "host/AssetsDirectory.h"

#include <cstdlib>

namespace host {

std::filesystem::path AssetsDirectory(const std::filesystem::path& fallback) {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return fallback;
}

}  // namespace host
