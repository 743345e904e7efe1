/*
 * Appends JSON lines to a log file and rotates it by size. Append builds the line first, then,
 * under the mutex, opens the file if needed, rotates it if the line would not fit, and writes. The
 * two Locked helpers expect the caller to hold that mutex. Open and write failures share one flag,
 * so only the first of them is logged.
 */
#include "platform/services/EventsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/log/Log.h"

namespace platform {

namespace {

std::filesystem::path Backup(const std::filesystem::path& dir, int n) {
    return dir / ("events." + std::to_string(n) + ".jsonl");
}

}  // namespace

EventsFile::EventsFile(std::filesystem::path dataDir, const engine::IWallClock& clock,
                       std::function<float()> gameTime)
    : _dir(std::move(dataDir)), _path(_dir / FILE_NAME), _clock(clock), _gameTime(std::move(gameTime)) {}

EventsFile::~EventsFile() {
    if (_fd >= 0) ::close(_fd);
}

// Opens lazily and does nothing when already open. After a failure the next Append tries again,
// silently.
bool EventsFile::OpenLocked() {
    if (_fd >= 0) return true;
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0 && !_reported) {
        _reported = true;
        engine::Log::Error("events: cannot open '{}': {}; events are not recorded", _path.string(),
                           std::strerror(errno));
    }
    return _fd >= 0;
}

// Needs an open descriptor and leaves none, so the caller must reopen.
void EventsFile::RotateLocked() {
    ::close(_fd);
    _fd = -1;
    std::error_code ec;
    std::filesystem::remove(Backup(_dir, BACKUPS), ec);
    // Goes from the oldest down so that no backup is overwritten: with BACKUPS = 2, file 2 is
    // removed, 1 becomes 2, and then the live file becomes 1. A missing backup only sets ec.
    for (int n = BACKUPS - 1; n >= 1; --n) std::filesystem::rename(Backup(_dir, n), Backup(_dir, n + 1), ec);
    std::filesystem::rename(_path, Backup(_dir, 1), ec);
}

void EventsFile::Append(const std::string& service, const std::string& event,
                        const nlohmann::ordered_json& parameters) {
    const float gameTime = _gameTime ? _gameTime() : 0.0f;
    nlohmann::ordered_json line;
    line["time"] = engine::FormatUtcIso8601(_clock.NowUtc());
    // Game time to the millisecond, as a number ("gameTime": 4.75).
    line["gameTime"] =
        std::isfinite(gameTime) ? std::round(static_cast<double>(gameTime) * 1000.0) / 1000.0 : 0.0;
    line["service"] = service;
    line["event"] = event;
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
    // Invalid UTF-8 in a name is replaced, never a reason to lose the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::lock_guard lock(_mutex);
    if (!OpenLocked()) return;
    struct stat st {};
    // With 1048500 bytes in the file, a 76-byte line still fits (1048576) and a 77-byte one
    // rotates. An empty file is not rotated, so an oversized line is still written.
    if (::fstat(_fd, &st) == 0 && static_cast<std::size_t>(st.st_size) + text.size() > MAX_BYTES &&
        st.st_size > 0) {
        RotateLocked();
        if (!OpenLocked()) return;
    }
    const ssize_t written = ::write(_fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()) && !_reported) {
        _reported = true;
        engine::Log::Error("events: cannot write to '{}': {}", _path.string(),
                           written < 0 ? std::strerror(errno) : "short write");
    }
}

}  // namespace platform
