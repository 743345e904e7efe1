/*
 * Appends log lines to a size-limited file that other processes may be writing and renaming too.
 * Formatted lines gather in one buffer; a full buffer, a flush or the destructor sends them
 * through WriteBuffer, which takes the folder's lock, checks that the descriptor still belongs to
 * the file's name, rotates if needed and then writes. The base sink's mutex guards the buffer and
 * descriptors between threads, the flock between processes.
 */
#include "engine/log/SharedFileSink.h"

#include <fcntl.h>
#include <spdlog/common.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Holds the folder's flock for a scope: the one lock every copy of the game
// takes around its writes and rotations of this folder's logs.
class FolderLock {
public:
    explicit FolderLock(int fd) : _fd(fd) {
        if (_fd < 0) return;
        // A signal can interrupt the wait, so only EINTR tries again; any other failure goes on
        // without the lock.
        while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (_fd >= 0) ::flock(_fd, LOCK_UN);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _fd;
};

}  // namespace

SharedFileSink::SharedFileSink(std::filesystem::path file, std::size_t maxBytes, std::size_t backups)
    : _file(std::move(file)), _maxBytes(maxBytes), _backups(backups) {
    std::filesystem::path folder = _file.parent_path();
    if (folder.empty()) folder = ".";
    _folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folderFd < 0 || !OpenFile()) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        if (_folderFd >= 0) ::close(_folderFd);
        throw spdlog::spdlog_ex("cannot open '" + _file.string() + "'", error);
    }
}

SharedFileSink::~SharedFileSink() {
    std::lock_guard lock(mutex_);
    // Must come before the closes: it needs the folder's descriptor for the lock and the file's
    // for the write.
    WriteBuffer();
    if (_fd >= 0) ::close(_fd);
    if (_folderFd >= 0) ::close(_folderFd);
}

std::filesystem::path SharedFileSink::RotatedName(const std::filesystem::path& file, std::size_t index) {
    if (index == 0) return file;
    std::filesystem::path rotated = file;
    rotated.replace_filename(file.stem().string() + "." + std::to_string(index) + file.extension().string());
    return rotated;
}

void SharedFileSink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    _buffer.append(formatted.data(), formatted.size());
    if (_buffer.size() >= BUFFER_BYTES) WriteBuffer();
}

void SharedFileSink::flush_() {
    WriteBuffer();
}

bool SharedFileSink::OpenFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return _fd >= 0;
}

void SharedFileSink::Rotate() {
    std::error_code ignored;
    // Runs from the oldest name down, so each file moves before its name is reused. With 2
    // backups, .1 replaces .2, then the current file becomes .1 and OpenFile creates a new one.
    for (std::size_t index = _backups; index > 0; --index) {
        const std::filesystem::path from = RotatedName(_file, index - 1);
        if (std::filesystem::exists(from, ignored))
            std::filesystem::rename(from, RotatedName(_file, index), ignored);
    }
    if (_backups == 0) std::filesystem::remove(_file, ignored);
    OpenFile();
}

void SharedFileSink::WriteBuffer() {
    if (_buffer.empty()) return;
    FolderLock lock(_folderFd);
    // Another copy may have rotated the file since our last write: follow the name.
    struct stat byName {
    }, byFd{};
    // A renamed file keeps its inode, so a different inode or device under the name means the
    // descriptor points to a rotated file.
    if (::stat(_file.c_str(), &byName) != 0 || _fd < 0 || ::fstat(_fd, &byFd) != 0 ||
        byName.st_ino != byFd.st_ino || byName.st_dev != byFd.st_dev) {
        if (!OpenFile()) {
            _buffer.clear();  // nowhere to write; the console still has the lines
            return;
        }
        ::fstat(_fd, &byFd);
    }
    // An empty file is never rotated, so a buffer larger than the limit is still written whole.
    // With a limit of 1000, 900 bytes on disk and 200 waiting make 1100 and rotate first.
    if (byFd.st_size > 0 && static_cast<std::size_t>(byFd.st_size) + _buffer.size() > _maxBytes) Rotate();
    const char* data = _buffer.data();
    std::size_t left = _buffer.size();
    // write() may take only part of the data, so the loop goes on from where it stopped.
    while (left > 0 && _fd >= 0) {
        const ssize_t written = ::write(_fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    _buffer.clear();
}

}  // namespace engine
