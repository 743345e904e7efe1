/*
 * Keeps typed key-value settings in one SQLite table, either in a locked file or in memory. Open
 * takes the lock, opens the file and hands both to Adopt, which creates the table and prepares the
 * statements; when a step fails, the game gets an in-memory store instead of an error. Setters
 * funnel into Write and typed getters into Read, each holding _mutex because the prepared
 * statements are shared. Every row carries a type name beside its value, and a read succeeds only
 * when that name matches the type asked for. Current hands out the installed store, or a
 * process-wide in-memory one when none is installed.
 */
#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/log/Log.h"
#include "engine/store/PrefsFile.h"

namespace engine {
namespace {

constexpr const char* SQL_GET = "SELECT type, value FROM prefs WHERE key = ?1";
// The upsert replaces type and value together, so a key can change from int to string without its
// old type staying behind.
constexpr const char* SQL_SET =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* SQL_HAS = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* SQL_DELETE = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* SQL_DELETE_ALL = "DELETE FROM prefs";
// ?1 is the source key and ?2 the target. A target that exists is left as it is, so the first copy
// survives later calls.
constexpr const char* SQL_COPY_ASIDE =
    "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1 "
    "ON CONFLICT(key) DO NOTHING";

constexpr const char* IN_MEMORY_FALLBACK =
    "using a temporary in-memory store for this run (nothing will be saved)";

// Does not own the store; the destructor of the installed store clears it.
std::atomic<Prefs*> g_current{nullptr};

// Keys come from code, but a key with control characters must not break a log line.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // A newline becomes the four characters \x0a. Bytes from 0x80 up pass unchanged, so
            // UTF-8 keys stay readable.
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    return out;
}

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL, so an empty view gets a real empty text.
    // SQLITE_TRANSIENT: SQLite copies the bytes, the view need not outlive the call.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    // The length is passed explicitly, so the view needs no terminating zero.
    sqlite3_bind_text(statement, index, bytes, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Resets a statement when the scope ends, so no statement keeps a read open.
struct StatementScope {
    sqlite3_stmt* Statement;
    // Callers declare the scope after their lock_guard, so the statement is reset before the mutex
    // is released and the next thread finds it ready to bind.
    ~StatementScope() {
        sqlite3_reset(Statement);
        sqlite3_clear_bindings(Statement);
    }
};

}  // namespace

// --- construction -----------------------------------------------------------

Prefs::Prefs(sqlite3* db, std::filesystem::path file, int lockFd)
    : _db(db), _file(std::move(file)), _lockFd(lockFd) {}

// The order matters: statements go before their connection, and the file lock goes last, so
// another copy of the game cannot take the lock while this connection is still open.
Prefs::~Prefs() {
    Prefs* self = this;
    // Clears the current pointer only if it still names this store; destroying one store does not
    // uninstall another.
    g_current.compare_exchange_strong(self, nullptr);
    for (sqlite3_stmt* statement : {_get, _set, _has, _delete, _deleteAll, _copyAside})
        sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
    PrefsFile::Unlock(_lockFd);
}

// Takes over the connection and the lock at once, even when it fails: returning null destroys
// `prefs`, which closes and unlocks both. The caller must not release either afterwards.
std::unique_ptr<Prefs> Prefs::Adopt(sqlite3* db, std::filesystem::path file, int lockFd) {
    std::unique_ptr<Prefs> prefs(new Prefs(db, std::move(file), lockFd));
    // The table has to exist before the statements are prepared, since SQLite resolves table names
    // while preparing.
    int code = sqlite3_exec(db, PrefsFile::CREATE_TABLE, nullptr, nullptr, nullptr);
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {SQL_GET, &prefs->_get},
        {SQL_SET, &prefs->_set},
        {SQL_HAS, &prefs->_has},
        {SQL_DELETE, &prefs->_delete},
        {SQL_DELETE_ALL, &prefs->_deleteAll},
        {SQL_COPY_ASIDE, &prefs->_copyAside},
    };
    for (const auto& [sql, statement] : statements) {
        // The first failure skips the remaining statements, so the error message logged below
        // still describes it.
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    }
    if (code != SQLITE_OK) {
        Log::Error("Prefs: cannot prepare {}: {}", prefs->Where(), sqlite3_errmsg(db));
        return nullptr;
    }
    return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking for this connection; _mutex serialises the calls
    // instead.
    const int code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Prefs> prefs;
    // There is no file to guard, so the path is empty and -1 stands for no lock.
    if (code == SQLITE_OK) prefs = Adopt(db, {}, -1);
    // Only running out of memory gets here; there is no safe value to go on with.
    if (!prefs) {
        Log::Error("Prefs: cannot create an in-memory store: {}", sqlite3_errstr(code));
        std::abort();
    }
    return prefs;
}

// Never returns null: each failure is logged and answered with an in-memory store. The lock comes
// before anything touches the database files, so two running copies never open or move them at the
// same time.
std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / FILE_NAME;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        Log::Error("Prefs: cannot create the data directory '{}': {}; {}", dataDir.string(), error.message(),
                   IN_MEMORY_FALLBACK);
        return InMemory();
    }

    bool busy = false;
    std::string reason;
    const std::filesystem::path lockFile = file.string() + LOCK_SUFFIX;
    const int lockFd = PrefsFile::Lock(lockFile, busy, reason);
    if (lockFd < 0) {
        if (busy) {
            Log::Error("Prefs: '{}' is in use by another running copy of the game; {}", file.string(),
                       IN_MEMORY_FALLBACK);
        } else {
            Log::Error("Prefs: cannot lock '{}': {}; {}", lockFile.string(), reason, IN_MEMORY_FALLBACK);
        }
        return InMemory();
    }

    // SQLite replays a -wal found beside the file, whichever database wrote it:
    // keep a copy of both first, so a foreign one cannot take the save with it.
    std::error_code walError;
    // Leans towards making a copy: symlink_status does not follow links, so a dangling link counts
    // as present, and a failed query yields a type other than not_found.
    const bool backedUp = std::filesystem::symlink_status(file.string() + "-wal", walError).type() !=
                          std::filesystem::file_type::not_found;
    if (backedUp && !PrefsFile::CopyBeforeOpen(file, reason)) {
        Log::Error("Prefs: '{}' has a -wal beside it and no copy could be kept before opening it ({}); {}",
                   file.string(), reason, IN_MEMORY_FALLBACK);
        PrefsFile::Unlock(lockFd);
        return InMemory();
    }

    PrefsFile::OpenResult result = PrefsFile::OpenDatabase(file);
    // The copy is needed only when the store turns out corrupt. After any other result, including
    // Locked and Failed, it is dropped.
    if (backedUp && result.Status != PrefsFile::OpenStatus::Corrupt) PrefsFile::DropBackup(file);
    if (result.Status == PrefsFile::OpenStatus::Corrupt) {
        std::string moveError;
        // With a backup, the copy taken before opening is what gets kept, because opening may
        // already have replayed the -wal into the file itself.
        const std::filesystem::path aside = backedUp ? PrefsFile::MoveAsideFromBackup(file, moveError)
                                                     : PrefsFile::MoveAside(file, moveError);
        if (aside.empty()) {
            Log::Error("Prefs: '{}' is not a usable store ({}) and cannot be moved aside: {}; {}",
                       file.string(), result.Reason, moveError, IN_MEMORY_FALLBACK);
            PrefsFile::Unlock(lockFd);
            return InMemory();
        }
        Log::Error("Prefs: '{}' is not a usable store ({}); kept it aside as '{}' and started a fresh store",
                   file.string(), result.Reason, aside.string());
        // The second attempt may fail too, so its status goes through the same switch as the
        // first, where Corrupt is handled like Failed.
        result = PrefsFile::OpenDatabase(file);
    }

    switch (result.Status) {
        case PrefsFile::OpenStatus::Ok:
            if (auto prefs = Adopt(result.Db, file, lockFd)) return prefs;
            // Adopt has logged, closed the connection and released the lock.
            Log::Error("Prefs: {}", IN_MEMORY_FALLBACK);
            // Returns directly instead of breaking, because the code after the switch would
            // release the lock a second time.
            return InMemory();
        case PrefsFile::OpenStatus::Locked:
            Log::Error("Prefs: '{}' is in use by another program ({}); {}", file.string(), result.Reason,
                       IN_MEMORY_FALLBACK);
            break;
        case PrefsFile::OpenStatus::Corrupt:
        case PrefsFile::OpenStatus::Failed:
            Log::Error("Prefs: cannot open '{}': {}; {}", file.string(), result.Reason, IN_MEMORY_FALLBACK);
            break;
    }
    // Only the cases without an open connection get here, so the lock still belongs to this
    // function.
    PrefsFile::Unlock(lockFd);
    return InMemory();
}

// --- the current store ------------------------------------------------------

Prefs& Prefs::Current() {
    if (Prefs* prefs = g_current.load()) return *prefs;
    // Process-wide and never destroyed, so references to it never dangle.
    static Prefs* const fallback = [] {
        // The initialiser runs once, on the first call that finds no store, even with several
        // threads. The warning therefore appears once, and later calls share the values written to
        // this fallback.
        Log::Warning("Prefs: no store is installed; {}", IN_MEMORY_FALLBACK);
        return InMemory().release();
    }();
    return *fallback;
}

void Prefs::SetCurrent(Prefs* prefs) {
    // Ownership stays with the caller, and null brings back the fallback. References returned by
    // Current earlier keep pointing at the previous store.
    g_current.store(prefs);
}

// --- values -----------------------------------------------------------------

namespace {

// Indexed by Type, as are the phrases below. These words are saved in the table, so renaming one
// would make existing rows read as an unknown type.
constexpr const char* TYPE_NAMES[] = {"int", "float", "string"};
constexpr const char* TYPE_PHRASES[] = {"an int", "a float", "a string"};

// "an int" for "int", or null for a type this store does not write.
const char* Phrase(std::string_view typeName) {
    for (int i = 0; i < 3; ++i) {
        if (typeName == TYPE_NAMES[i]) return TYPE_PHRASES[i];
    }
    return nullptr;
}

}  // namespace

bool Prefs::SetInt(std::string_view key, int value) {
    return Write(key, Type::Int, value);
}

bool Prefs::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the table refuses; say so instead of failing obscurely.
    if (std::isnan(value)) {
        Log::Error("Prefs: cannot store NaN under key '{}'; the value was not written", Printable(key));
        return false;
    }
    // Widening to double is exact, so the same float comes back on reading. Infinity is let
    // through.
    return Write(key, Type::Float, static_cast<double>(value));
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, Type::String, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    // std::get cannot throw here: Read returns either the default, passed in as an int, or a value
    // of the requested type. The other getters rely on the same rule.
    return std::get<int>(Read(key, Type::Int, defaultValue));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    return std::get<float>(Read(key, Type::Float, defaultValue));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return std::get<std::string>(Read(key, Type::String, std::string(defaultValue)));
}

// Tells only that a row exists, whatever its type, so GetInt may still return its default for a
// key found here. A failed lookup is logged and also gives false.
bool Prefs::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    StatementScope scope{_has};
    Bind(_has, 1, key);
    const int code = sqlite3_step(_has);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) {
        Log::Error("Prefs: cannot look up key '{}' in {}: {}", Printable(key), Where(), sqlite3_errmsg(_db));
    }
    return false;
}

// Returns the row as it is stored, without the type checks of Read, so values that the typed
// getters refuse can still be inspected. Empty means that the key is absent or that the read
// failed; only the failure is logged.
std::optional<StoredValue> Prefs::GetStored(std::string_view key) const {
    std::lock_guard lock(_mutex);
    StatementScope scope{_get};
    Bind(_get, 1, key);
    const int code = sqlite3_step(_get);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        Log::Error("Prefs: cannot read key '{}' from {}: {}", Printable(key), Where(), sqlite3_errmsg(_db));
        return std::nullopt;
    }
    StoredValue stored;
    // The byte count is asked for after the text, as SQLite may convert the column first. Using it
    // keeps embedded zero bytes.
    if (const auto* type = sqlite3_column_text(_get, 0))
        stored.Type.assign(reinterpret_cast<const char*>(type),
                           static_cast<std::size_t>(sqlite3_column_bytes(_get, 0)));
    switch (sqlite3_column_type(_get, 1)) {
        case SQLITE_INTEGER:
            stored.Kind = StoredValue::Storage::Integer;
            stored.Integer = sqlite3_column_int64(_get, 1);
            break;
        case SQLITE_FLOAT:
            stored.Kind = StoredValue::Storage::Real;
            stored.Real = sqlite3_column_double(_get, 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(_get, 1) == SQLITE_TEXT;
            stored.Kind = text ? StoredValue::Storage::Text : StoredValue::Storage::Blob;
            const void* bytes =
                text ? static_cast<const void*>(sqlite3_column_text(_get, 1)) : sqlite3_column_blob(_get, 1);
            // SQLite returns a null pointer for an empty blob; Bytes then stays empty while Kind
            // still says Blob.
            if (bytes)
                stored.Bytes.assign(static_cast<const char*>(bytes),
                                    static_cast<std::size_t>(sqlite3_column_bytes(_get, 1)));
            break;
        }
        default:
            break;
    }
    return stored;
}

bool Prefs::CopyAsideIfAbsent(std::string_view key, std::string_view asideKey) {
    std::lock_guard lock(_mutex);
    StatementScope scope{_copyAside};
    Bind(_copyAside, 1, key);
    Bind(_copyAside, 2, asideKey);
    if (sqlite3_step(_copyAside) == SQLITE_DONE) {
        // No row changed means that the source is missing or the target already exists. Neither is
        // an error, so false comes back without a log line.
        if (sqlite3_changes(_db) == 0) return false;
        // The callback runs while _mutex is still held, here as in Write and Remove.
        if (_onCommit) _onCommit();
        return true;
    }
    Log::Error("Prefs: cannot copy key '{}' to '{}' in {}: {}", Printable(key), Printable(asideKey), Where(),
               sqlite3_errmsg(_db));
    return false;
}

std::string StoredValue::Describe() const {
    const std::string type = Printable(Type);
    switch (Kind) {
        case Storage::Integer:
            return fmt::format("{} {}", type, Integer);
        case Storage::Real:
            return fmt::format("{} {}", type, Real);
        case Storage::Text:
            // The cut is made before escaping: a 41-byte text shows its first 40 bytes and "...",
            // and control characters can make the result longer.
            return fmt::format("{} '{}'", type,
                               Printable(Bytes.size() > 40 ? Bytes.substr(0, 40) + "..." : Bytes));
        case Storage::Blob:
            return fmt::format("{} blob of {} bytes", type, Bytes.size());
        case Storage::Null:
            break;
    }
    return fmt::format("{} null", type);
}

bool Prefs::DeleteKey(std::string_view key) {
    return Remove(_delete, key);
}

bool Prefs::DeleteAll() {
    return Remove(_deleteAll, {});
}

bool Prefs::Write(std::string_view key, Type type, const WriteValue& value) {
    std::lock_guard lock(_mutex);
    StatementScope scope{_set};
    Bind(_set, 1, key);
    // The type name goes in with the value, and Read later compares it with the type requested.
    Bind(_set, 2, TYPE_NAMES[static_cast<int>(type)]);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int64(_set, 3, *number);
    } else if (const double* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(_set, 3, *real);
    } else {
        Bind(_set, 3, std::get<std::string_view>(value));
    }
    if (sqlite3_step(_set) == SQLITE_DONE) {
        if (_onCommit) _onCommit();
        return true;
    }
    Log::Error("Prefs: cannot write key '{}' to {}: {}", Printable(key), Where(), sqlite3_errmsg(_db));
    return false;
}

bool Prefs::Remove(sqlite3_stmt* statement, std::string_view key) {
    std::lock_guard lock(_mutex);
    StatementScope scope{statement};
    // The delete-all statement has no parameter, so nothing is bound for it and its empty key is
    // ignored.
    if (statement == _delete) Bind(statement, 1, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it returns true and runs the
    // callback.
    if (sqlite3_step(statement) == SQLITE_DONE) {
        if (_onCommit) _onCommit();
        return true;
    }
    if (statement == _delete) {
        Log::Error("Prefs: cannot delete key '{}' from {}: {}", Printable(key), Where(), sqlite3_errmsg(_db));
    } else {
        Log::Error("Prefs: cannot delete all keys from {}: {}", Where(), sqlite3_errmsg(_db));
    }
    return false;
}

// A value must pass three checks: the row exists, its type name matches, and its storage class and
// range fit. A missing row gives the default silently; the other failures log the reason first.
Prefs::ReadValue Prefs::Read(std::string_view key, Type type, ReadValue defaultValue) const {
    std::lock_guard lock(_mutex);
    StatementScope scope{_get};
    Bind(_get, 1, key);
    const int code = sqlite3_step(_get);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
        Log::Error("Prefs: cannot read key '{}' from {}: {}; using the default", Printable(key), Where(),
                   sqlite3_errmsg(_db));
        return defaultValue;
    }

    const char* wanted = TYPE_NAMES[static_cast<int>(type)];
    const auto* rawType = sqlite3_column_text(_get, 0);
    const std::string stored = rawType != nullptr ? reinterpret_cast<const char*>(rawType) : "";
    // Nothing is converted between types: a key written with SetInt(5) and read with GetFloat
    // gives the default, not 5.0.
    if (stored != wanted) {
        if (const char* storedPhrase = Phrase(stored)) {
            Log::Error("Prefs: key '{}' holds {}, not {}; using the default", Printable(key), storedPhrase,
                       TYPE_PHRASES[static_cast<int>(type)]);
        } else {
            Log::Error("Prefs: key '{}' has the unknown type '{}'; using the default", Printable(key),
                       Printable(stored));
        }
        return defaultValue;
    }

    // The value column has no declared type, so SQLite keeps each value in the
    // storage class it was written with; anything else was not written by us.
    const int storage = sqlite3_column_type(_get, 1);
    switch (type) {
        case Type::Int:
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 number = sqlite3_column_int64(_get, 1);
                // SQLite integers have 64 bits. A stored 2147483648 is one above INT_MAX, so it
                // falls through to the error below instead of wrapping.
                if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
            }
            break;
        case Type::Float:
            // A whole number in a row marked float is accepted too, so a stored 3 reads as 3.0.
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                const double real = sqlite3_column_double(_get, 1);
                // Infinity passes, but a finite number too large for a float, such as 1e39, is
                // refused.
                if (!std::isfinite(real) || std::fabs(real) <= std::numeric_limits<float>::max()) {
                    return static_cast<float>(real);
                }
            }
            break;
        case Type::String:
            if (storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
                // A stored empty text returns an empty string, not the default.
                return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_get, 1)));
            }
            break;
    }
    // Reached when the type name matched but the value had the wrong storage class or was out of
    // range.
    Log::Error("Prefs: the value of key '{}' cannot be read as {}; using the default", Printable(key),
               wanted);
    return defaultValue;
}

std::string Prefs::Where() const {
    // Takes no lock, so the methods above can call it for their log lines while holding _mutex.
    return IsPersistent() ? fmt::format("'{}'", _file.string()) : std::string("the in-memory store");
}

}  // namespace engine
