#pragma once
// events.jsonl in the data directory: one JSON object per line for every
// call of the analytics and attribution stand-ins,
//
//   {"time":"2026-12-24T10:06:47.125Z","gameTime":4.75,"service":"events","event":"level_end","parameters":{...}}
//
// Each line goes to the file in one write() on a descriptor opened with
// O_APPEND, so lines of several writers never interleave. Past 1 MiB the
// file is rotated like the log: events.jsonl -> events.1.jsonl -> events.2.jsonl.
// A file that cannot be written is reported once in the log; the game goes on.
//
//   auto events = std::make_shared<platform::EventsFile>(dataDir, clock, [&] { return engine.Time().time; });
//   events->Append("progression", "progression", {{"status", "Complete"}});

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/WallClock.h"

namespace platform {

class EventsFile {
public:
    static constexpr const char* FILE_NAME = "events.jsonl";
    /// Size past which the file is rotated, bytes.
    static constexpr std::size_t MAX_BYTES = 1024 * 1024;
    /// Rotated files kept (events.1.jsonl, events.2.jsonl).
    static constexpr int BACKUPS = 2;

    /// `gameTime` gives the game time stamped on each line, seconds.
    EventsFile(std::filesystem::path dataDir, const engine::IWallClock& clock,
               std::function<float()> gameTime);
    ~EventsFile();
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    /// Appends one line; `parameters` must be an object. Thread-safe.
    void Append(const std::string& service, const std::string& event,
                const nlohmann::ordered_json& parameters);
    const std::filesystem::path& Path() const { return _path; }

private:
    bool OpenLocked();
    void RotateLocked();

    std::filesystem::path _dir;
    std::filesystem::path _path;
    const engine::IWallClock& _clock;
    std::function<float()> _gameTime;
    std::mutex _mutex;
    int _fd = -1;
    bool _reported = false;
};

}  // namespace platform
