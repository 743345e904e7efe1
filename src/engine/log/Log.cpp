#include "engine/log/Log.h"

#include <fcntl.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

constexpr const char* CONSOLE_PATTERN = "[%H:%M:%S.%e] [%l] %v";
constexpr const char* FILE_PATTERN = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

// The logger writes into one distribution sink; the console, the file and
// capture sinks come and go inside it under its own lock.
struct LogCore {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"zorvell", sinks};
    std::mutex fileMutex;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();

    LogCore() {
        console->set_formatter(std::make_unique<spdlog::pattern_formatter>(CONSOLE_PATTERN));
        sinks->add_sink(console);
        logger.set_level(spdlog::level::info);
        // A crash must not lose the lines that led to it.
        logger.flush_on(spdlog::level::info);
    }
};

// Never destroyed: objects with static lifetime may still log while the
// process shuts down.
LogCore& Core() {
    static LogCore* core = new LogCore();
    return *core;
}

// Checks that the file can be opened for appending, so that a failure is
// reported with the system's reason rather than a library message.
std::error_code ProbeWritable(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return {errno, std::generic_category()};
    ::close(fd);
    return {};
}

}  // namespace

bool Log::Open(const std::filesystem::path& dataDir) {
    LogCore& core = Core();
    const std::filesystem::path file = dataDir / FILE_NAME;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (!error) error = ProbeWritable(file);
    std::shared_ptr<spdlog::sinks::sink> sink;
    std::string reason;
    if (error) {
        reason = error.message();
    } else {
        try {
            sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), FILE_MAX_BYTES,
                                                                          FILE_BACKUPS);
            sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(FILE_PATTERN));
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    {
        std::lock_guard lock(core.fileMutex);
        if (core.file) core.sinks->remove_sink(core.file);
        core.file = sink;
        if (sink) core.sinks->add_sink(sink);
    }
    if (!sink) {
        Error("Log: cannot open log file '{}': {}; logging to the console only", file.string(), reason);
        return false;
    }
    return true;
}

void Log::Close() {
    LogCore& core = Core();
    std::lock_guard lock(core.fileMutex);
    if (!core.file) return;
    core.file->flush();
    core.sinks->remove_sink(core.file);
    core.file.reset();
}

void Log::SetConsoleLevel(LogLevel minimum) {
    Core().console->set_level(ToSpdlog(minimum));
}

void Log::Write(LogLevel level, std::string_view text) {
    Core().logger.log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

void Log::AttachSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Core().sinks->add_sink(sink);
}

void Log::DetachSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Core().sinks->remove_sink(sink);
}

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

}  // namespace engine
