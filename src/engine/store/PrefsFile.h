#pragma once
// PrefsFile: opening the store's SQLite file for Prefs::Open — the lock that
// keeps a second running copy out, the checks that tell a usable store from a
// corrupt one, and renaming a corrupt file aside. Internal to engine/store.

#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

/// Steps of opening the store's file; every function reports instead of throwing.
class PrefsFile {
public:
    /// What opening the database found.
    enum class OpenStatus {
        Ok,       ///< `Db` is open, checked, in WAL mode, with a usable `prefs` table.
        Locked,   ///< Another connection holds the file; nothing was changed.
        Corrupt,  ///< Not a usable store; `Reason` says why. The file was not changed.
        Failed,   ///< Cannot be opened or used for writing (permissions, a directory ...).
    };
    struct OpenResult {
        OpenStatus Status = OpenStatus::Failed;
        sqlite3* Db = nullptr;  ///< Owned by the caller when Status is Ok.
        std::string Reason;     ///< Why it is not Ok, for the log line.
    };

    /// Takes the exclusive lock on `lockFile` (created when missing) without waiting.
    /// Returns the descriptor to keep for the store's life, or -1 with `busy` set when
    /// another holder has it, or -1 with `reason` set on any other failure.
    static int Lock(const std::filesystem::path& lockFile, bool& busy, std::string& reason);
    /// Releases a lock taken by `Lock`.
    static void Unlock(int lockFd);

    /// Opens `file` (created when missing), switches to exclusive locking, WAL and
    /// synchronous=FULL, runs the integrity check and creates the `prefs` table when
    /// missing.
    static OpenResult OpenDatabase(const std::filesystem::path& file);

    /// Renames `file` and its -wal, -shm and -journal companions to an unused
    /// "<file>.corrupt-<UTC time>[-n]" name. Returns that name, or an empty path with
    /// `reason` set when a rename failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason);

    /// Suffix of the copy taken before opening a file that has a -wal beside it.
    static constexpr const char* BACKUP_SUFFIX = ".before-open";
    /// "<file>.before-open" (and "<file>.before-open-wal" for the WAL).
    static std::filesystem::path BackupOf(const std::filesystem::path& file);
    /// Copies `file` and its -wal to BackupOf(file), replacing an earlier copy. False (and
    /// `reason`) when a copy failed; nothing is left half copied.
    static bool CopyBeforeOpen(const std::filesystem::path& file, std::string& reason);
    /// Removes the copy of CopyBeforeOpen.
    static void DropBackup(const std::filesystem::path& file);
    /// Puts the copy of CopyBeforeOpen aside under an unused "<file>.corrupt-<UTC time>[-n]" name
    /// (the files as they were before opening). The files themselves are removed when they
    /// still hold the same bytes, and otherwise put aside under the next name. Returns the
    /// name of the copy put aside, or an empty path with `reason` set.
    static std::filesystem::path MoveAsideFromBackup(const std::filesystem::path& file, std::string& reason);

    /// Statement that creates the table when missing (also used for in-memory stores).
    static constexpr const char* CREATE_TABLE =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
};

}  // namespace engine
