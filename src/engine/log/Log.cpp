#include "engine/log/Log.h"

#include <fcntl.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/log/SharedFileSink.h"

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
    std::shared_ptr<spdlog::sinks::sink> errorsFile;
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    /// Steady-clock time of the last flush, nanoseconds.
    std::atomic<std::int64_t> lastFlush{0};

    LogCore() {
        console->set_formatter(std::make_unique<spdlog::pattern_formatter>(CONSOLE_PATTERN));
        sinks->add_sink(console);
        logger.set_level(spdlog::level::info);
        // Information lines are written in batches (see Write); a warning or
        // an error reaches the files at once, with every line before it.
        logger.flush_on(spdlog::level::warn);
    }
};

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t FLUSH_INTERVAL_NS = 1'000'000'000;

std::error_code ProbeWritable(const std::filesystem::path& file);

// Never destroyed: objects with static lifetime may still log while the
// process shuts down.
LogCore& Core() {
    static LogCore* core = [] {
        auto* created = new LogCore();
        // Lines still in the buffers reach the files when the process exits normally.
        std::atexit([] { Core().logger.flush(); });
        return created;
    }();
    return *core;
}

// The log file or the errors log; null and `reason` when it cannot be opened.
std::shared_ptr<spdlog::sinks::sink> OpenFileSink(const std::filesystem::path& file, std::size_t maxBytes,
                                                  std::size_t backups, std::string& reason) {
    std::error_code error = ProbeWritable(file);
    if (error) {
        reason = error.message();
        return nullptr;
    }
    try {
        auto sink = std::make_shared<SharedFileSink>(file, maxBytes, backups);
        sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(FILE_PATTERN));
        return sink;
    } catch (const std::exception& e) {
        reason = e.what();
        return nullptr;
    }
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
    const std::filesystem::path errorsFile = dataDir / ERRORS_FILE_NAME;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    std::string reason = error ? error.message() : std::string();
    std::shared_ptr<spdlog::sinks::sink> sink, errorsSink;
    std::string errorsReason = reason;
    if (!error) {
        sink = OpenFileSink(file, FILE_MAX_BYTES, FILE_BACKUPS, reason);
        errorsSink = OpenFileSink(errorsFile, ERRORS_FILE_MAX_BYTES, ERRORS_FILE_BACKUPS, errorsReason);
        if (errorsSink) errorsSink->set_level(spdlog::level::warn);
    }
    {
        std::lock_guard lock(core.fileMutex);
        for (auto* current : {&core.file, &core.errorsFile})
            if (*current) {
                (*current)->flush();
                core.sinks->remove_sink(*current);
            }
        core.file = sink;
        core.errorsFile = errorsSink;
        if (sink) core.sinks->add_sink(sink);
        if (errorsSink) core.sinks->add_sink(errorsSink);
    }
    if (!sink)
        Error("Log: cannot open log file '{}': {}; logging to the console only", file.string(), reason);
    if (!errorsSink)
        Error("Log: cannot open log file '{}': {}; warnings and errors go to the other logs only",
              errorsFile.string(), errorsReason);
    return sink != nullptr;
}

void Log::Close() {
    LogCore& core = Core();
    std::lock_guard lock(core.fileMutex);
    for (auto* current : {&core.file, &core.errorsFile}) {
        if (!*current) continue;
        (*current)->flush();
        core.sinks->remove_sink(*current);
        current->reset();
    }
}

void Log::Flush() {
    LogCore& core = Core();
    core.lastFlush.store(SteadyNow(), std::memory_order_relaxed);
    core.logger.flush();
}

void Log::SetConsoleLevel(LogLevel minimum) {
    Core().console->set_level(ToSpdlog(minimum));
}

void Log::Write(LogLevel level, std::string_view text) {
    LogCore& core = Core();
    core.logger.log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    if (level != LogLevel::Info) {
        core.lastFlush.store(SteadyNow(), std::memory_order_relaxed);  // flushed by the logger
        return;
    }
    FlushIfDue();
}

void Log::FlushIfDue() {
    LogCore& core = Core();
    const std::int64_t now = SteadyNow();
    std::int64_t last = core.lastFlush.load(std::memory_order_relaxed);
    if (now - last >= FLUSH_INTERVAL_NS &&
        core.lastFlush.compare_exchange_strong(last, now, std::memory_order_relaxed))
        core.logger.flush();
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
