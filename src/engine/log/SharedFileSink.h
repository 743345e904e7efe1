#pragma once
// SharedFileSink: a log file that several running copies of the game may
// append to at once (two windows on one data directory) without the file
// growing past its size limit.
//
// Lines are collected in memory and written on flush (the logger flushes on
// every warning and error, once a second and at exit) or when the buffer is
// full. Each write holds an flock on the file's folder, re-opens the file if
// another copy has rotated it, and rotates first when the lines would take it
// past `maxBytes`: "zorvell.log" -> "zorvell.1.log" -> ... -> "zorvell.<backups>.log".
// Internal to engine/log.

#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace engine {

class SharedFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// Appends to `file` (created when missing); throws spdlog_ex when it cannot be opened.
    SharedFileSink(std::filesystem::path file, std::size_t maxBytes, std::size_t backups);
    ~SharedFileSink() override;

    /// "zorvell.log", 2 -> "zorvell.2.log"; 0 gives the file itself.
    static std::filesystem::path RotatedName(const std::filesystem::path& file, std::size_t index);

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    /// Bytes collected before a write is forced, so a burst of lines never holds much memory.
    static constexpr std::size_t BUFFER_BYTES = 64 * 1024;

    bool OpenFile();
    void Rotate();
    void WriteBuffer();

    std::filesystem::path _file;
    std::size_t _maxBytes;
    std::size_t _backups;
    int _fd = -1;
    int _folderFd = -1;
    std::string _buffer;
};

}  // namespace engine
