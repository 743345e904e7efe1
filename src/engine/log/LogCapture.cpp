/*
 * Keeps log lines in memory by plugging a private sink into the engine log from constructor to
 * destructor. Writers push lines into that sink, and the queries work on a copy taken under its
 * lock, so a long search never holds up logging. Two queries in a row may therefore see different
 * lines when other threads log in between.
 */
#include "engine/log/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace engine {

// Records payloads only: the formatter (timestamp, level name) is never applied.
// The base sink's lock serialises writers; `_linesMutex` lets readers copy the
// lines while writers go on.
class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Lines() const {
        std::lock_guard lock(_linesMutex);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(_linesMutex);
        _lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The message only views its text, so the line takes its own copy before the call returns.
        LogLine line{ToLevel(msg.level), std::string(msg.payload.data(), msg.payload.size())};
        std::lock_guard lock(_linesMutex);
        _lines.push_back(std::move(line));
    }
    void flush_() override {}

private:
    // Folds the library's levels into three: critical counts as Error, debug and trace as Info.
    static LogLevel ToLevel(spdlog::level::level_enum level) {
        if (level >= spdlog::level::err) return LogLevel::Error;
        if (level == spdlog::level::warn) return LogLevel::Warning;
        return LogLevel::Info;
    }

    mutable std::mutex _linesMutex;
    std::vector<LogLine> _lines;
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    Log::AttachSink(_sink);
}

LogCapture::~LogCapture() {
    // The log shares ownership of the sink, so dropping `_sink` alone would leave it attached and
    // recording.
    Log::DetachSink(_sink);
}

std::vector<LogLine> LogCapture::Lines() const {
    return _sink->Lines();
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    // Moving the texts out is harmless: the loop runs over a temporary copy, not the sink's own
    // lines.
    for (LogLine& line : _sink->Lines()) {
        if (line.Level == level) texts.push_back(std::move(line.Text));
    }
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    const std::vector<LogLine> lines = _sink->Lines();
    // An empty fragment matches at position 0, so it finds any line of the level.
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.Level == level && line.Text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level, std::string_view text) const {
    const std::vector<LogLine> lines = _sink->Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.Level == level && line.Text == text;
    }));
}

std::size_t LogCapture::Count(LogLevel level) const {
    const std::vector<LogLine> lines = _sink->Lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.Level == level; }));
}

void LogCapture::Clear() {
    _sink->Clear();
}

std::ostream& operator<<(std::ostream& out, LogLevel level) {
    return out << ToString(level);
}

std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << '[' << line.Level << "] " << line.Text;
}

}  // namespace engine
