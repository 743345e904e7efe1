#include "engine/store/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/store/Prefs.h"

namespace engine {
namespace {

constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

using OpenStatus = PrefsFile::OpenStatus;

// Maps an SQLite failure to what the store does about it.
OpenStatus Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenStatus::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenStatus::Locked;
        default:
            return OpenStatus::Failed;
    }
}

// Closes a connection that is given up on, leaving its file exactly as it
// was: no checkpoint into it, its WAL kept (it is renamed aside with it) —
// except an empty WAL that only this connection created.
PrefsFile::OpenResult Fail(sqlite3* db, const std::filesystem::path& file, bool hadWal, OpenStatus status,
                           std::string reason) {
    if (db != nullptr) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
    const std::filesystem::path wal = file.string() + "-wal";
    std::error_code error;
    if (!hadWal && std::filesystem::is_regular_file(wal, error) &&
        std::filesystem::file_size(wal, error) == 0) {
        std::filesystem::remove(wal, error);
    }
    return {status, nullptr, std::move(reason)};
}

// Runs a constant statement and returns its first column of its first row ("" when none).
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    text.clear();
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(statement, 0)) {
            text.assign(reinterpret_cast<const char*>(value),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        while (code == SQLITE_ROW) code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The table is usable when "key" is its only primary-key column and "type" and
// "value" exist; further columns are fine as long as an insert may leave them out.
bool IsUsableLayout(sqlite3* db, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (code != SQLITE_OK) return false;
    bool key = false, type = false, value = false, otherPrimary = false, otherRequired = false;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* rawName = sqlite3_column_text(statement, 1);
        const std::string_view name = rawName != nullptr ? reinterpret_cast<const char*>(rawName) : "";
        const bool notNull = sqlite3_column_int(statement, 3) != 0;
        const bool hasDefault = sqlite3_column_type(statement, 4) != SQLITE_NULL;
        const int primary = sqlite3_column_int(statement, 5);
        if (name == "key" && primary == 1) {
            key = true;
        } else if (name == "type" && primary == 0) {
            type = true;
        } else if (name == "value" && primary == 0) {
            value = true;
        } else {
            otherPrimary = otherPrimary || primary != 0;
            otherRequired = otherRequired || (notNull && !hasDefault);
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return false;
    code = SQLITE_OK;
    return key && type && value && !otherPrimary && !otherRequired;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

bool AnyExists(const std::filesystem::path& base) {
    if (Exists(base)) return true;
    for (const char* suffix : COMPANION_SUFFIXES) {
        if (Exists(base.string() + suffix)) return true;
    }
    return false;
}

}  // namespace

int PrefsFile::Lock(const std::filesystem::path& lockFile, bool& busy, std::string& reason) {
    busy = false;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        busy = errno == EWOULDBLOCK;
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

void PrefsFile::Unlock(int lockFd) {
    if (lockFd >= 0) ::close(lockFd);
}

PrefsFile::OpenResult PrefsFile::OpenDatabase(const std::filesystem::path& file) {
    const bool hadWal = Exists(file.string() + "-wal");
    sqlite3* db = nullptr;
    const auto fail = [&](OpenStatus status, std::string reason) {
        return Fail(db, file, hadWal, status, std::move(reason));
    };
    const auto failWith = [&](int code) {
        return fail(Classify(code), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    };

    int code = sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) return failWith(code);
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenStatus::Failed, "the file is read-only");

    // Exclusive locking is set before the first read: from that read on the
    // connection keeps the file's lock (exclusive once in WAL mode), and in WAL
    // mode the WAL index lives in heap memory instead of a -shm file.
    std::string text;
    if ((code = QueryText(db, "PRAGMA locking_mode=EXCLUSIVE", text)) != SQLITE_OK) return failWith(code);

    // Everything is checked before anything is written, so that a file that is
    // renamed aside is the file as it was found.
    if ((code = QueryText(db, "PRAGMA integrity_check", text)) != SQLITE_OK) return failWith(code);
    if (text != "ok") return fail(OpenStatus::Corrupt, "integrity check failed: " + text);
    if ((code = QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", text)) != SQLITE_OK) {
        return failWith(code);
    }
    const bool hasTable = !text.empty();
    if (hasTable && text != "table")
        return fail(OpenStatus::Corrupt, "'prefs' is a " + text + ", not a table");
    if (hasTable && !IsUsableLayout(db, code)) {
        if (code != SQLITE_OK) return failWith(code);
        return fail(OpenStatus::Corrupt, "the prefs table has another layout");
    }

    if ((code = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return failWith(code);
    if (text != "wal") return fail(OpenStatus::Failed, "cannot use the WAL journal (got '" + text + "')");
    // FULL syncs the WAL on every commit: a write survives a power cut, not only a crash.
    if ((code = QueryText(db, "PRAGMA synchronous=FULL", text)) != SQLITE_OK) return failWith(code);
    if (!hasTable && (code = sqlite3_exec(db, CREATE_TABLE, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failWith(code);
    }
    return {OpenStatus::Ok, db, {}};
}

std::filesystem::path PrefsFile::MoveAside(const std::filesystem::path& file, std::string& reason) {
    const std::string stem = file.string() + Prefs::CORRUPT_INFIX + UtcStamp();
    std::filesystem::path aside = stem;
    for (int n = 2; AnyExists(aside); ++n) aside = stem + "-" + std::to_string(n);

    std::error_code error;
    std::filesystem::rename(file, aside, error);
    for (const char* suffix : COMPANION_SUFFIXES) {
        if (error) break;
        const std::filesystem::path companion = file.string() + suffix;
        if (Exists(companion)) std::filesystem::rename(companion, aside.string() + suffix, error);
    }
    if (error) {
        reason = error.message();
        return {};
    }
    return aside;
}

}  // namespace engine
