/*
 * Chooses the data folder from the environment and the user account. It only computes a path and
 * creates nothing on disk.
 */
#include "host/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {

namespace {

constexpr const char* APP_FOLDER = "zorvell";

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // The call can return 0 with a null result when the user has no entry, so both are checked.
    // pw_dir points into buffer, and the returned path copies it before buffer is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    // The XDG base directory rules ignore relative paths.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / APP_FOLDER;
    return HomeDirectory() / ".local" / "share" / APP_FOLDER;
}

std::filesystem::path ResolveDataDirectory(const std::filesystem::path& given) {
    return given.empty() ? DefaultDataDirectory() : given;
}

}  // namespace host
