#pragma once
// LogCapture records every line of the engine log while it is alive, with its
// level and exact text (no timestamp, no level prefix), so tests can assert
// what was logged. Lines still reach the console and the log file as usual.
//
// Usage:
//     engine::LogCapture capture;
//     prefs->GetInt("ClearedLevel");
//     EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "..."));
//
// Several captures may be alive at once; each sees every line logged between
// its construction and its destruction, from any thread.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

/// One recorded log line.
struct LogLine {
    LogLevel Level = LogLevel::Info;
    std::string Text;
    bool operator==(const LogLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, LogLevel level);
std::ostream& operator<<(std::ostream& out, const LogLine& line);

/// RAII recorder of log lines; thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line recorded so far, in the order it was logged.
    std::vector<LogLine> Lines() const;
    /// Texts of the recorded lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when a line of `level` has exactly the text `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    /// True when a line of `level` contains `fragment` anywhere in its text.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    /// Number of lines of `level` whose text is exactly `text`.
    std::size_t Count(LogLevel level, std::string_view text) const;
    /// Number of lines of `level`.
    std::size_t Count(LogLevel level) const;
    /// Forgets the lines recorded so far; recording goes on.
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
