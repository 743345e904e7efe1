#pragma once
// Engine log: one process-wide debug log with three levels (information,
// warning, error), written to the console and, once `Log::Open` has been
// called with the data directory, also to "zorvell.log" there; warnings and
// errors also go to "zorvell-errors.log", so that hours of information lines
// cannot rotate them away.
//
// Information lines reach the files in batches: on the next warning or
// error, once a second (`FlushIfDue`, called by every line and every frame),
// on `Flush`, `Close` and at exit. So a line logged every frame costs a formatted copy, not a write.
// Both files rotate by size, also when several copies of the game share the
// data directory (see SharedFileSink.h).
//
// Usage:
//     engine::Log::Open(dataDir);                  // at start-up, optional
//     engine::Log::Info("Stage loaded");
//     engine::Log::Warning("{}is nothing", typeName); // fmt-style when args follow
//     engine::Log::Error(text);                     // a plain text is never parsed as a format
//
// Every call is thread-safe: a worker thread may log while the frame loop does.
// Lines carry no secrets; callers log names and places, not credentials.
// Tests observe the exact texts through `engine::LogCapture` (LogCapture.h).

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace spdlog::sinks {
class sink;
}

namespace engine {

/// Severity of a log line. Information is the default level of the game's messages.
enum class LogLevel { Info, Warning, Error };

/// Process-wide debug log. All members are static and thread-safe.
class Log {
public:
    /// Name of the log file created in the data directory by `Open`.
    static constexpr const char* FILE_NAME = "zorvell.log";
    /// Size in bytes at which the log file is rotated (zorvell.log -> zorvell.1.log ...).
    static constexpr std::size_t FILE_MAX_BYTES = 1024 * 1024;
    /// Number of rotated files kept besides the current one.
    static constexpr std::size_t FILE_BACKUPS = 2;
    /// Name of the file of warnings and errors only, next to the log file.
    static constexpr const char* ERRORS_FILE_NAME = "zorvell-errors.log";
    /// Size in bytes at which the errors file is rotated (zorvell-errors.log -> zorvell-errors.1.log ...).
    static constexpr std::size_t ERRORS_FILE_MAX_BYTES = 256 * 1024;
    /// Number of rotated errors files kept besides the current one.
    static constexpr std::size_t ERRORS_FILE_BACKUPS = 2;

    /// Also writes every following line to `dataDir`/zorvell.log, and warnings and errors to
    /// `dataDir`/zorvell-errors.log (appending, rotated by size). Creates `dataDir` when
    /// missing. Replaces the files of an earlier `Open`. On failure logs an error naming the
    /// file and goes on without it. Returns true when zorvell.log is open.
    static bool Open(const std::filesystem::path& dataDir);
    /// Stops writing to the log files (flushes and closes them); the console stays.
    static void Close();
    /// Writes the information lines still buffered to the files.
    static void Flush();
    /// Flushes when the last flush is a second or more ago; the frame loops call it every frame,
    /// so a quiet log is never more than a second behind.
    static void FlushIfDue();
    /// Lines below `minimum` stop reaching the console (information by default); the log file
    /// and captures still receive every line. Tools that print their own summary use it.
    static void SetConsoleLevel(LogLevel minimum);

    /// Writes one line at `level`; `text` is written as it stands.
    static void Write(LogLevel level, std::string_view text);

    /// Information line (the default level).
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    /// Warning line.
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    /// Error line.
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    /// Information line formatted with fmt (only used when arguments follow the format).
    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Warning line formatted with fmt.
    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Error line formatted with fmt.
    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

private:
    friend class LogCapture;
    /// Adds a sink that receives every line from now on (used by LogCapture).
    static void AttachSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    /// Removes a sink added by AttachSink; it receives nothing after this returns.
    static void DetachSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
};

/// Readable name of a level ("info", "warning", "error").
std::string_view ToString(LogLevel level);

}  // namespace engine
