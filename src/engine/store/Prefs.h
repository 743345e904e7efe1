#pragma once
// Prefs: the game's persistent key-value store. Integers, floats and strings
// per key in one SQLite file, "prefs.sqlite3" in the data directory.
//
// Usage:
//     auto prefs = engine::Prefs::Open(dataDir);   // never null
//     engine::Prefs::SetCurrent(prefs.get());      // the app (or a test) installs it
//     engine::Prefs::Current().SetInt("ClearedLevel", 3);
//     int cleared = engine::Prefs::Current().GetInt("ClearedLevel");
//     engine::Prefs::SetCurrent(nullptr);          // before `prefs` goes away
//
// Contract:
// - Every write is its own committed transaction (WAL journal, synchronous=FULL):
//   once SetInt/SetFloat/SetString/DeleteKey/DeleteAll has returned, the change
//   survives the process being killed. `Save` therefore has nothing to do.
// - A key holds one value of one type. Reading it as another type (GetInt of a
//   key written with SetString) returns the caller's default and logs an error;
//   writing it with another type replaces value and type.
// - Keys and values are bound as SQL parameters, never spliced into SQL: any
//   text, quotes and SQL included, is just a key.
// - Opening never fails hard. A file that is not a usable store (not a
//   database, a failed integrity check, a `prefs` table that is not exactly
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL), a trigger
//   or a view) is renamed aside to "prefs.sqlite3.corrupt-<UTC time>" (with its
//   -wal, -shm and -journal files), never deleted, and a fresh store is started.
//   A -wal beside the file is copied first ("prefs.sqlite3.before-open", dropped
//   once the file opened well): when replaying it leaves no prefs table, the
//   WAL came from another database, and the copy (the save as it was) is what
//   is put aside. The file is opened in SQLite's defensive mode with an
//   untrusted schema. A file held
//   by another running copy of the game, or one that cannot be opened at all,
//   gives an in-memory store for this run and is left untouched. Each case
//   logs one error line naming the file.
// - A stored row that cannot be read as its type yields the default and an
//   error line naming the key.
// - One running copy per data directory: the store holds an exclusive flock on
//   "prefs.sqlite3.lock" for its whole life (so the check, the renaming aside
//   and every write happen under it), and SQLite's own lock in exclusive
//   locking mode, which also keeps out other SQLite programs and lets WAL run
//   without a shared-memory file.
// - All members are thread-safe.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A row of the store exactly as it is kept, for code that recovers a damaged value.
struct StoredValue {
    /// SQLite storage class of the value column.
    enum class Storage { Null, Integer, Real, Text, Blob };
    /// The row's type column as stored ("int", "float", "string", or anything a tool wrote).
    std::string Type;
    Storage Kind = Storage::Null;
    long long Integer = 0;
    double Real = 0.0;
    /// Text or blob bytes.
    std::string Bytes;
    /// "int 7", "string '12'", "float 2.5", "blob of 3 bytes": for log lines.
    std::string Describe() const;
};

/// Persistent key-value store of integers, floats and strings.
class Prefs {
public:
    /// Name of the store's file in the data directory.
    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    /// Suffix of the lock file next to the store's file ("prefs.sqlite3.lock").
    static constexpr const char* LOCK_SUFFIX = ".lock";
    /// Infix of the name a corrupt file is renamed to ("prefs.sqlite3.corrupt-20250101T120000Z").
    static constexpr const char* CORRUPT_INFIX = ".corrupt-";

    /// Opens (or creates) `dataDir`/prefs.sqlite3, creating `dataDir` when missing.
    /// Never returns null: on failure the result is an in-memory store (see the contract above).
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir);
    /// A store that lives in memory only; nothing outlives it.
    static std::unique_ptr<Prefs> InMemory();

    /// The store the game uses. When none is installed: a process-wide in-memory
    /// store (a warning is logged the first time).
    static Prefs& Current();
    /// Installs `prefs` as the current store (not owned; null uninstalls). A store
    /// that is destroyed while current uninstalls itself.
    static void SetCurrent(Prefs* prefs);

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Stores an integer under `key` (replacing any value). Returns false (and logs) when the write failed.
    bool SetInt(std::string_view key, int value);
    /// The integer under `key`, or `defaultValue` when absent, of another type or unreadable.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores a float under `key`. NaN is refused (logged, returns false, earlier value kept).
    bool SetFloat(std::string_view key, float value);
    /// The float under `key`, or `defaultValue` when absent, of another type or unreadable.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// Stores a string (any bytes, embedded zeros included) under `key`.
    bool SetString(std::string_view key, std::string_view value);
    /// The string under `key`, or `defaultValue` when absent, of another type or unreadable.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// True when `key` holds a value of any type (an empty string counts).
    bool HasKey(std::string_view key) const;
    /// The row under `key` as stored, whatever its type and value; nothing when absent or unreadable.
    std::optional<StoredValue> GetStored(std::string_view key) const;
    /// Copies the row under `key` (type and value, byte for byte) to `asideKey`, unless `asideKey`
    /// already holds a value, which is never replaced. True when a copy was written.
    bool CopyAsideIfAbsent(std::string_view key, std::string_view asideKey);
    /// Removes `key` and its value; nothing happens when it is absent.
    bool DeleteKey(std::string_view key);
    /// Removes every key.
    bool DeleteAll();
    /// Nothing to do: every write is already committed. Kept for the game's calls.
    void Save() {}
    /// Called after each committed write or removal, on the writing thread
    /// (the browser build copies the data directory to its lasting storage).
    void SetCommitObserver(std::function<void()> observer) { _onCommit = std::move(observer); }

    /// True when values go to a file (false for an in-memory store, fallbacks included).
    bool IsPersistent() const { return !_file.empty(); }
    /// The store's file, or an empty path for an in-memory store.
    const std::filesystem::path& File() const { return _file; }

private:
    enum class Type { Int, Float, String };
    using WriteValue = std::variant<int, double, std::string_view>;
    using ReadValue = std::variant<int, float, std::string>;

    Prefs(sqlite3* db, std::filesystem::path file, int lockFd);
    /// Takes over an open connection (and lock): creates the table, prepares the statements.
    static std::unique_ptr<Prefs> Adopt(sqlite3* db, std::filesystem::path file, int lockFd);

    bool Write(std::string_view key, Type type, const WriteValue& value);
    bool Remove(sqlite3_stmt* statement, std::string_view key);
    /// The value under `key` when it is present, of `type` and readable; logs otherwise.
    ReadValue Read(std::string_view key, Type type, ReadValue defaultValue) const;
    /// How log lines name this store: its file, or "the in-memory store".
    std::string Where() const;

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _copyAside = nullptr;
    std::filesystem::path _file;
    int _lockFd = -1;
    std::function<void()> _onCommit;
};

}  // namespace engine
