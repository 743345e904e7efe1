#include "engine/store/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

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

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Runs a constant statement and calls `row` for each row; false on an SQLite failure (in `code`).
bool ForEachRow(sqlite3* db, const std::string& sql, int& code,
                const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (code != SQLITE_OK) return false;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return false;
    code = SQLITE_OK;
    return true;
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// True when the CREATE statement has a CHECK constraint: a bare word CHECK
// outside strings, quoted names and comments.
bool HasCheckConstraint(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            i = sql.find(close, i + 1);
            if (i == std::string_view::npos) return false;
            ++i;  // a doubled quote is two quoted runs back to back, which is the same here
        } else if (sql.substr(i, 2) == "--") {
            i = sql.find('\n', i);
        } else if (sql.substr(i, 2) == "/*") {
            i = sql.find("*/", i + 2);
            if (i != std::string_view::npos) i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t begin = i;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
            if (SameName(sql.substr(begin, i - begin), "CHECK")) return true;
        } else {
            ++i;
        }
    }
    return false;
}

// The table must be exactly prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL), however it was written (case, quoting, WITHOUT ROWID):
// anything more (another column, a default, a CHECK, a foreign key, an extra
// or case-blind index, a trigger, a view) can make writes fail or mean
// something else. Empty `reason` and true when it is; `code` reports SQLite failures.
bool IsExactLayout(sqlite3* db, int& code, std::string& reason) {
    struct Expected {
        const char* name;
        const char* type;
        bool notNull;
        int primary;
        bool seen;
    } columns[] = {
        {"key", "TEXT", false, 1, false}, {"type", "TEXT", true, 0, false}, {"value", "", true, 0, false}};
    int count = 0;
    bool ok = ForEachRow(db, "PRAGMA table_xinfo(prefs)", code, [&](sqlite3_stmt* row) {
        ++count;
        const std::string name = Column(row, 1), type = Column(row, 2);
        const bool notNull = sqlite3_column_int(row, 3) != 0;
        const bool hasDefault = sqlite3_column_type(row, 4) != SQLITE_NULL;
        const int primary = sqlite3_column_int(row, 5), hidden = sqlite3_column_int(row, 6);
        for (Expected& column : columns) {
            if (!SameName(name, column.name)) continue;
            // PRIMARY KEY implies NOT NULL in a WITHOUT ROWID table: the key may say either.
            const bool notNullOk = column.primary ? true : notNull == column.notNull;
            if (SameName(type, column.type) && notNullOk && !hasDefault && primary == column.primary &&
                hidden == 0)
                column.seen = true;
            else if (reason.empty())
                reason = "its column '" + name + "' is not as the game writes it";
        }
    });
    if (!ok) return false;
    if (reason.empty() && (count != 3 || !columns[0].seen || !columns[1].seen || !columns[2].seen))
        reason = "it does not have exactly the columns key, type and value";

    std::vector<std::string> indexes;
    if (reason.empty()) {
        ok = ForEachRow(db, "PRAGMA index_list(prefs)", code, [&](sqlite3_stmt* row) {
            if (Column(row, 3) != "pk") reason = "it has the extra index '" + Column(row, 1) + "'";
            indexes.push_back(Column(row, 1));
        });
        if (!ok) return false;
    }
    if (reason.empty() && indexes.size() == 1) {
        // The key's index must compare bytes: a case-blind key would merge keys.
        std::string quoted = indexes[0];
        for (std::size_t at = quoted.find('"'); at != std::string::npos; at = quoted.find('"', at + 2))
            quoted.insert(at, 1, '"');
        ok = ForEachRow(db, "PRAGMA index_xinfo(\"" + quoted + "\")", code, [&](sqlite3_stmt* row) {
            if (sqlite3_column_int(row, 5) != 0 && !SameName(Column(row, 4), "BINARY"))
                reason = "its key does not compare exactly";
        });
        if (!ok) return false;
    }
    if (reason.empty()) {
        ok = ForEachRow(db, "PRAGMA foreign_key_list(prefs)", code,
                        [&](sqlite3_stmt*) { reason = "it has a foreign key"; });
        if (!ok) return false;
    }
    if (reason.empty()) {
        ok = ForEachRow(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", code,
                        [&](sqlite3_stmt* row) {
                            if (HasCheckConstraint(Column(row, 0))) reason = "it has a CHECK constraint";
                        });
        if (!ok) return false;
    }
    if (reason.empty()) {
        ok = ForEachRow(db, "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')", code,
                        [&](sqlite3_stmt* row) {
                            if (reason.empty())
                                reason = "the file has the " + Column(row, 0) + " '" + Column(row, 1) + "'";
                        });
        if (!ok) return false;
    }
    return reason.empty();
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
    // In the browser build flock succeeds without locking anything: one page
    // runs one copy, and the lock file is made and does nothing.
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
    // A file from outside is data, not code: no writes that could corrupt it
    // behind SQLite's back, and no functions run from its schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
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
    // A WAL that came with the file but brings no prefs table held another
    // database: replaying it replaced the save's pages.
    if (!hasTable && hadWal) return fail(OpenStatus::Corrupt, "its -wal file holds another database");
    std::string layout;
    if (hasTable && !IsExactLayout(db, code, layout)) {
        if (code != SQLITE_OK) return failWith(code);
        return fail(OpenStatus::Corrupt, "the prefs table has another layout: " + layout);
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

namespace {

std::filesystem::path UnusedAsideName(const std::filesystem::path& file) {
    const std::string stem = file.string() + Prefs::CORRUPT_INFIX + UtcStamp();
    std::filesystem::path aside = stem;
    for (int n = 2; AnyExists(aside); ++n) aside = stem + "-" + std::to_string(n);
    return aside;
}

// Renames `from` and its companions to `to` and the same suffixes.
bool RenameSet(const std::filesystem::path& from, const std::filesystem::path& to, std::string& reason) {
    std::error_code error;
    if (Exists(from)) std::filesystem::rename(from, to, error);
    for (const char* suffix : COMPANION_SUFFIXES) {
        if (error) break;
        const std::filesystem::path companion = from.string() + suffix;
        if (Exists(companion)) std::filesystem::rename(companion, to.string() + suffix, error);
    }
    if (!error) return true;
    reason = error.message();
    return false;
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    if (!left || !right) return Exists(a) == Exists(b);
    return std::equal(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(right), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path PrefsFile::MoveAside(const std::filesystem::path& file, std::string& reason) {
    const std::filesystem::path aside = UnusedAsideName(file);
    if (!RenameSet(file, aside, reason)) return {};
    return aside;
}

std::filesystem::path PrefsFile::BackupOf(const std::filesystem::path& file) {
    return file.string() + BACKUP_SUFFIX;
}

bool PrefsFile::CopyBeforeOpen(const std::filesystem::path& file, std::string& reason) {
    const std::filesystem::path backup = BackupOf(file);
    std::error_code error;
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path from = file.string() + suffix, to = backup.string() + suffix;
        std::filesystem::remove(to, error);
        if (Exists(from)) std::filesystem::copy_file(from, to, error);
        if (error) {
            reason = "cannot copy '" + from.string() + "': " + error.message();
            DropBackup(file);
            return false;
        }
    }
    return true;
}

void PrefsFile::DropBackup(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(BackupOf(file), ignored);
    std::filesystem::remove(BackupOf(file).string() + "-wal", ignored);
}

std::filesystem::path PrefsFile::MoveAsideFromBackup(const std::filesystem::path& file, std::string& reason) {
    const std::filesystem::path backup = BackupOf(file);
    const std::filesystem::path aside = UnusedAsideName(file);
    if (!RenameSet(backup, aside, reason)) return {};
    // Opening may have changed the files (a replayed WAL): keep them too
    // unless they are still the bytes just kept aside.
    bool unchanged = true;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (std::string_view(suffix) != "-wal" && Exists(file.string() + suffix)) unchanged = false;
    unchanged =
        unchanged && SameBytes(file, aside) && SameBytes(file.string() + "-wal", aside.string() + "-wal");
    if (unchanged) {
        std::error_code error;
        std::filesystem::remove(file, error);
        if (!error) std::filesystem::remove(file.string() + "-wal", error);
        if (!error) return aside;
    }
    if (MoveAside(file, reason).empty()) return {};
    return aside;
}

}  // namespace engine
