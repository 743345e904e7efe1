// The store's file under faults: a process killed right after a write, a
// corrupt file, and a file held by another running copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/store/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The common ending of the error lines for a store that could not use its file. The tests compare
// whole lines, so a change of wording in the store has to be repeated here.
const std::string IN_MEMORY_FALLBACK =
    "using a temporary in-memory store for this run (nothing will be saved)";

// Reads the file byte for byte. A file that is missing or cannot be opened gives an empty string,
// so callers can read a -wal that may not exist without checking first.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content: truncation keeps no tail of a longer earlier file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs raw SQL against a file, as another tool (or an older build) would.
void ExecRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, which is also why it must return void; the
    // calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the error text, so it has to be released with sqlite3_free, which accepts
    // the null left by a successful call.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The names in `dir` that start with "prefs.sqlite3.corrupt-", sorted.
std::vector<std::string> AsideNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.corrupt-")) names.push_back(name);
    }
    // Directory order is unspecified. After sorting, a database name comes directly before the
    // same name with "-wal" added, so with one pair index 0 is the database and index 1 its WAL.
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes of the store's file and its WAL, to show that nothing touched them.
std::string Snapshot(const fs::path& dir) {
    // An absent WAL counts as empty, so a WAL with content appearing between two snapshots shows
    // up as a difference just like a changed byte.
    return ReadBytes(dir / "prefs.sqlite3") + "|" + ReadBytes(dir / "prefs.sqlite3-wal");
}

// Parks a child process, with everything it holds still open, until it is killed.
[[noreturn]] void HoldUntilKilled() {
    // pause returns after a signal handler has run, so the loop puts the process back to sleep.
    for (;;) ::pause();
}

// A forked child that runs `body` with the write end of a pipe to its parent.
// `body` ends in HoldUntilKilled (so its store is never closed); the
// destructor kills the child if the test has not.
class Child {
public:
    // The pipe is created before the fork so that both processes inherit it. The child runs the
    // body and leaves through _exit, so it does not return into the test runner or destroy its
    // copies of the parent's objects.
    explicit Child(const std::function<void(int toParent)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            body(fds[1]);
            ::_exit(3);  // a body that returns has closed what it held
        }
        ::close(fds[1]);
        // The parent has given up its own write end, so once the child dies no writer remains and
        // a pending read ends with 0 bytes instead of blocking forever.
        _fromChild = fds[0];
    }
    ~Child() {
        // Kill sets the pid to -1, so a child the test has already ended is not signalled or
        // waited for again.
        if (_pid > 0) Kill();
        ::close(_fromChild);
    }
    /// Blocks for the next `T` the child sent; false when the child is gone.
    template <typename T>
    bool Receive(T& value) {
        // End of file gives 0 and an error gives -1; neither equals the size of T, so both count
        // as a child that is gone.
        return ::read(_fromChild, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    }
    /// SIGKILLs the child; true when that is what ended it.
    bool Kill() {
        ::kill(_pid, SIGKILL);
        int status = 0;
        // Waiting collects the exit status and removes the zombie. A child that had already left
        // by itself, for example through _exit(3), reports an ordinary exit, so the result is
        // false.
        const bool reaped = ::waitpid(_pid, &status, 0) == _pid;
        // Once reaped, the number may be given to an unrelated process, so it must not be
        // signalled again.
        _pid = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t _pid = -1;
    int _fromChild = -1;
};

// Called in the child. The value travels as raw bytes, so T must be trivially copyable and the
// parent must receive the same type. A failed write ends the child through _exit, which runs no
// destructors.
template <typename T>
void Send(int fd, const T& value) {
    if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(2);
}

// --- durability -------------------------------------------------------------

TEST(PrefsFile, WritesSurviveTheProcessBeingKilledRightAfterThem) {
    test::TempDir dir;
    // The store is opened inside the child because an SQLite connection must not be carried across
    // a fork. The child never returns from the body, so its copy of the temporary directory object
    // does not delete the directory.
    Child child([&](int toParent) {
        auto prefs = Prefs::Open(dir.Path());
        bool ok = prefs->IsPersistent();
        // The call stands to the left of && so that each write is attempted even after an earlier
        // one failed; the single flag then reports whether all of them succeeded.
        ok = prefs->SetInt("Gone", 1) && ok;
        ok = prefs->SetInt("ClearedLevel", 12) && ok;
        ok = prefs->SetFloat("Volume", 0.25f) && ok;
        ok = prefs->SetString("SkinUnlocks", "AAECAwQ=") && ok;
        ok = prefs->DeleteKey("Gone") && ok;
        Send(toParent, ok);
        HoldUntilKilled();  // the store stays open: the kill comes next
    });
    bool written = false;
    ASSERT_TRUE(child.Receive(written));
    ASSERT_TRUE(written);
    // The child must be dead before the store is opened again, since a live one still holds the
    // lock and the parent would get an in-memory store.
    ASSERT_TRUE(child.Kill());
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3-wal")) << "a killed store leaves its WAL behind";

    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_TRUE(prefs->IsPersistent());
    EXPECT_EQ(prefs->GetInt("ClearedLevel"), 12);
    EXPECT_EQ(prefs->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(prefs->GetString("SkinUnlocks"), "AAECAwQ=");
    EXPECT_FALSE(prefs->HasKey("Gone"));
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is valid.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST(PrefsFile, AKillAmidManyWritesKeepsEveryAcknowledgedOne) {
    test::TempDir dir;
    Child child([&](int toParent) {
        auto prefs = Prefs::Open(dir.Path());
        // The loop ends only with the kill. A number is sent after both writes have returned, so
        // receiving i means that Counter and Text had both reached i. When the parent stops
        // reading, a full pipe eventually blocks the child in Send.
        for (int i = 1;; ++i) {
            prefs->SetInt("Counter", i);
            prefs->SetString("Text", std::to_string(i));
            Send(toParent, i);
        }
    });
    int acknowledged = 0;
    // Numbers arrive in order from 1 and each overwrites the last, so acknowledged ends at 100.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(child.Receive(acknowledged));
    ASSERT_TRUE(child.Kill());  // the child is somewhere in its next writes

    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    const int counter = prefs->GetInt("Counter");
    // The child may have written further before the kill took effect, so the stored counter can be
    // ahead of the last number read.
    EXPECT_GE(counter, acknowledged);
    const std::string text = prefs->GetString("Text");
    // Counter is written before Text, so a kill between the two leaves Text one behind. If Counter
    // reached 101 and Text did not, the store holds 101 and "100"; otherwise the two agree.
    EXPECT_TRUE(text == std::to_string(counter) || text == std::to_string(counter - 1)) << text;
    EXPECT_TRUE(capture.Lines().empty());
}

// --- corrupt files ----------------------------------------------------------

struct CorruptCase {
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* Name;
    // Receives the store's directory and leaves the unusable files in it, with every handle closed
    // by the time it returns.
    std::function<void(const fs::path& dir)> Spoil;
    std::string Reason;  // as the error line gives it
};

// Builds 3022 bytes: a 22-byte first line where SQLite expects its file header, then 3000 bytes
// cycling through seven characters. The seed 'a' repeats "abcdefg", so files made with different
// seeds can be told apart later.
std::string Garbage(char seed) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(seed + i % 7);
    return "not a database at all\n" + bytes;
}

// Each entry pairs one way of spoiling the directory with the exact reason expected in the error
// line. A new entry is picked up by the parameterised test below without further changes.
const CorruptCase CORRUPT_CASES[] = {
    {"Garbage", [](const fs::path& dir) { WriteBytes(dir / "prefs.sqlite3", Garbage('a')); },
     "file is not a database"},
    {"GarbageWithWal",
     [](const fs::path& dir) {
         WriteBytes(dir / "prefs.sqlite3", Garbage('a'));
         // The WAL is garbage too, with another seed, so the test can tell whether it was moved
         // aside beside its database with its own bytes.
         WriteBytes(dir / "prefs.sqlite3-wal", Garbage('k'));
     },
     "file is not a database"},
    {"OtherLayout",
     [](const fs::path& dir) {
         ExecRaw(dir / "prefs.sqlite3",
                 "CREATE TABLE prefs(name TEXT, number INTEGER); INSERT INTO prefs VALUES('a', 1)");
     },
     "the prefs table has another layout: it does not have exactly the columns key, type and value"},
    // Three tables that pass a look at their column names, then refuse every write.
    {"IntegerKey",
     [](const fs::path& dir) {
         // An INTEGER PRIMARY KEY is SQLite's rowid, which refuses text such as "ClearedLevel" as
         // a datatype mismatch.
         ExecRaw(dir / "prefs.sqlite3",
                 "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
     },
     "the prefs table has another layout: its column 'key' is not as the game writes it"},
    {"CheckConstraint",
     [](const fs::path& dir) {
         // Any key of three or more characters breaks this constraint: "ClearedLevel" has 12, so
         // its insert would fail although the columns look right.
         ExecRaw(dir / "prefs.sqlite3",
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL, "
                 "CHECK (length(key) < 3))");
     },
     "the prefs table has another layout: it has a CHECK constraint"},
    {"AbortingTrigger",
     [](const fs::path& dir) {
         ExecRaw(
             dir / "prefs.sqlite3",
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
             "CREATE TRIGGER no_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END");
     },
     "the prefs table has another layout: the file has the trigger 'no_writes'"},
    // A -wal left by another database, next to a real save: replaying it would replace the save.
    {"ForeignWal",
     [](const fs::path& dir) {
         {
             // The inner scope closes the store before the foreign WAL arrives. Closing removes
             // the store's own -wal, and copy_file would fail if the target still existed.
             auto prefs = Prefs::Open(dir);
             prefs->SetInt("ClearedLevel", 5);
         }
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &other), SQLITE_OK);
         ASSERT_EQ(
             sqlite3_exec(other,
                          "PRAGMA journal_mode=WAL; CREATE TABLE notes(text); INSERT INTO notes VALUES('x')",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
         // Closing the last connection checkpoints and deletes the WAL, so the copy has to come
         // before sqlite3_close.
         fs::copy_file(dir / "other.db-wal", dir / "prefs.sqlite3-wal");  // while it is still open
         sqlite3_close(other);
     },
     "its -wal file holds another database"},
    {"PrefsIsAView",
     [](const fs::path& dir) {
         // The view offers exactly the expected column names, so only a look at the kind of object
         // tells it from a usable table.
         ExecRaw(dir / "prefs.sqlite3",
                 "CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x AS key, x AS type, x AS value FROM t");
     },
     "'prefs' is a view, not a table"},
    {"DamagedIndex",
     [](const fs::path& dir) {
         {
             auto prefs = Prefs::Open(dir);
             for (int i = 0; i < 20; ++i) prefs->SetInt("key" + std::to_string(100 + i), i);
         }
         ASSERT_FALSE(fs::exists(dir / "prefs.sqlite3-wal")) << "closing checkpoints into the file";
         // Rename one key inside the key index only (page 3): the table still has
         // the row, the index no longer finds it.
         std::string bytes = ReadBytes(dir / "prefs.sqlite3");
         // With 4096-byte pages, page 3 begins at offset 2 * 4096, so the search skips the table's
         // copy of the key. The value 10 made "key110", the eleventh row inserted, which is why
         // the expected error speaks of row 11.
         const std::size_t at = bytes.find("key110", 2 * 4096);
         ASSERT_NE(at, std::string::npos);
         // "key110" becomes "keyzzz". The replacement has the same length, so the page layout
         // stays intact and the damage is confined to the key's text.
         bytes.replace(at + 3, 3, "zzz");
         WriteBytes(dir / "prefs.sqlite3", bytes);
     },
     "integrity check failed: row 11 missing from index sqlite_autoindex_prefs_1"},
};

class PrefsCorruptTest : public testing::TestWithParam<CorruptCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptTest, testing::ValuesIn(CORRUPT_CASES),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_P(PrefsCorruptTest, IsKeptAsideAndAFreshStoreStarts) {
    test::TempDir dir;
    GetParam().Spoil(dir.Path());
    // The bytes are recorded before Open, because Open moves these files away and creates new ones
    // under the same names.
    const std::string spoiled = ReadBytes(dir / "prefs.sqlite3");
    const bool hadWal = fs::exists(dir / "prefs.sqlite3-wal");
    const std::string spoiledWal = ReadBytes(dir / "prefs.sqlite3-wal");

    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    const std::vector<std::string> aside = AsideNames(dir.Path());
    ASSERT_EQ(aside.size(), hadWal ? 2u : 1u);
    const fs::path kept = dir / aside[0];
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing the binary content of
    // both files.
    EXPECT_TRUE(ReadBytes(kept) == spoiled) << "the file kept aside changed";
    if (hadWal) {
        EXPECT_EQ(aside[1], aside[0] + "-wal");
        EXPECT_TRUE(ReadBytes(dir / aside[1]) == spoiledWal) << "the WAL kept aside changed";
    }
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{{LogLevel::Error, "Prefs: '" + (dir / "prefs.sqlite3").string() +
                                                          "' is not a usable store (" + GetParam().Reason +
                                                          "); kept it aside as '" + kept.string() +
                                                          "' and started a fresh store"}}));

    // The fresh store is a real file store.
    EXPECT_TRUE(prefs->IsPersistent());
    // The damaged-index case had stored this key, so finding it would mean that old rows leaked
    // into the new store.
    EXPECT_FALSE(prefs->HasKey("key110"));
    EXPECT_TRUE(prefs->SetInt("ClearedLevel", 4));
    // The store has to be closed first; while it is open, its lock would send the next Open to
    // memory and the value would not be found.
    prefs.reset();
    capture.Clear();
    EXPECT_EQ(Prefs::Open(dir.Path())->GetInt("ClearedLevel"), 4);
    EXPECT_TRUE(capture.Lines().empty());
    // The same number of names as before shows that the fresh file was accepted as it is and not
    // put aside in turn.
    EXPECT_EQ(AsideNames(dir.Path()).size(), aside.size());
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.before-open")) << "no copy is left behind";
}

TEST(PrefsFile, TheSavePutAsideForAForeignWalStillHoldsItsValues) {
    test::TempDir dir;
    {
        auto prefs = Prefs::Open(dir.Path());
        prefs->SetInt("ClearedLevel", 5);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA journal_mode=WAL; CREATE TABLE notes(text)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Copied while the other database is still open, since closing it would delete its WAL.
    fs::copy_file(dir / "other.db-wal", dir / "prefs.sqlite3-wal");
    sqlite3_close(other);

    EXPECT_FALSE(Prefs::Open(dir.Path())->HasKey("ClearedLevel")) << "a fresh store";
    const std::vector<std::string> aside = AsideNames(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    // The save without the foreign WAL is the player's progress, untouched.
    const fs::path restored = dir / "restored";
    fs::create_directories(restored);
    // Only the database is copied, without the WAL kept beside it. It needs the store's own file
    // name in a separate directory, because Open takes a directory and looks for that name.
    fs::copy_file(dir / aside[0], restored / "prefs.sqlite3");
    EXPECT_EQ(Prefs::Open(restored)->GetInt("ClearedLevel"), 5);
}

TEST(PrefsFile, ATableSeededByAToolInAnotherSpellingIsUsedAsItIs) {
    test::TempDir dir;
    // Lower case, three ways of writing column names, an extra NOT NULL and WITHOUT ROWID all
    // leave the table usable. The word "check" stands in an SQL comment, so a bare text search for
    // it would wrongly report a CHECK constraint.
    ExecRaw(dir / "prefs.sqlite3",
            "create table if not exists \"prefs\" ( [key] text primary key not null, \"type\" Text not null, "
            "value not null /* check */ ) without rowid;"
            "insert into prefs values('ClearedLevel', 'int', 9)");
    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_TRUE(AsideNames(dir.Path()).empty());
    EXPECT_EQ(prefs->GetInt("ClearedLevel"), 9);
    EXPECT_TRUE(prefs->SetInt("ClearedLevel", 10));
    EXPECT_EQ(prefs->GetInt("ClearedLevel"), 10);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(PrefsFile, ACorruptFileAgainGetsItsOwnNameAsideNothingIsOverwritten) {
    test::TempDir dir;
    WriteBytes(dir / "prefs.sqlite3", Garbage('a'));
    // Closing the fresh store at once releases the file, so it can be overwritten with new garbage
    // for the second round.
    Prefs::Open(dir.Path()).reset();
    WriteBytes(dir / "prefs.sqlite3", Garbage('p'));
    Prefs::Open(dir.Path()).reset();

    const std::vector<std::string> aside = AsideNames(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(dir / aside[0]), ReadBytes(dir / aside[1])};
    // The order of the names aside need not follow the order in which the files were spoiled, so
    // the contents are compared sorted.
    std::sort(contents.begin(), contents.end());
    EXPECT_TRUE(contents == (std::vector<std::string>{Garbage('a'), Garbage('p')}));
}

TEST(PrefsFile, AFileThatCannotBeOpenedIsLeftAloneAndTheRunGoesOnInMemory) {
    test::TempDir dir;
    fs::create_directory(dir / "prefs.sqlite3");  // a directory where the file should be
    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_FALSE(prefs->IsPersistent());
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite3"));
    EXPECT_TRUE(AsideNames(dir.Path()).empty());
    // Writes to the in-memory store succeed, so callers learn that nothing is saved from
    // IsPersistent and the error line, not from the return value.
    EXPECT_TRUE(prefs->SetInt("ClearedLevel", 2));
    EXPECT_EQ(prefs->GetInt("ClearedLevel"), 2);
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{
                  {LogLevel::Error, "Prefs: cannot open '" + (dir / "prefs.sqlite3").string() +
                                        "': unable to open database file; " + IN_MEMORY_FALLBACK}}));
}

// --- a second running copy -------------------------------------------------

TEST(PrefsFile, ASecondStoreOnTheSameDirectoryGetsMemoryAndLeavesTheFileAlone) {
    test::TempDir dir;
    auto first = Prefs::Open(dir.Path());
    first->SetInt("ClearedLevel", 5);
    const std::string before = Snapshot(dir.Path());

    LogCapture capture;
    auto second = Prefs::Open(dir.Path());
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{{LogLevel::Error, "Prefs: '" + (dir / "prefs.sqlite3").string() +
                                                          "' is in use by another running copy of "
                                                          "the game; " +
                                                          IN_MEMORY_FALLBACK}}));
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(second->GetInt("ClearedLevel"), 0) << "the second copy starts empty";
    EXPECT_TRUE(second->SetInt("ClearedLevel", 99));
    EXPECT_EQ(second->GetInt("ClearedLevel"), 99);
    // Closing the second store comes before the comparison, so a change made while shutting down
    // would be caught as well.
    second.reset();
    EXPECT_TRUE(Snapshot(dir.Path()) == before) << "the file changed";

    EXPECT_EQ(first->GetInt("ClearedLevel"), 5);
    first.reset();
    EXPECT_EQ(Prefs::Open(dir.Path())->GetInt("ClearedLevel"), 5);
}

TEST(PrefsFile, AnotherProcessHoldingTheStoreLocksItUntilItDies) {
    test::TempDir dir;
    Child child([&](int toParent) {
        auto prefs = Prefs::Open(dir.Path());
        // The lock is in place and the value 7 committed before the parent hears anything, so
        // receiving the result also tells the parent that it may try to open.
        Send(toParent, prefs->SetInt("ClearedLevel", 7));
        HoldUntilKilled();
    });
    bool written = false;
    ASSERT_TRUE(child.Receive(written));
    ASSERT_TRUE(written);
    const std::string before = Snapshot(dir.Path());

    LogCapture capture;
    auto second = Prefs::Open(dir.Path());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error, "Prefs: '" + (dir / "prefs.sqlite3").string() +
                                                 "' is in use by another running copy of the game; " +
                                                 IN_MEMORY_FALLBACK),
              1u);
    second->SetInt("ClearedLevel", 99);
    second.reset();
    EXPECT_TRUE(Snapshot(dir.Path()) == before) << "the file changed";

    // A copy that crashed leaves no lock behind.
    ASSERT_TRUE(child.Kill());
    // The system drops a dead process's locks, and the value 7 is recovered although the child
    // never closed its store.
    auto after = Prefs::Open(dir.Path());
    EXPECT_TRUE(after->IsPersistent());
    EXPECT_EQ(after->GetInt("ClearedLevel"), 7);
}

TEST(PrefsFile, AnOpenStoreKeepsOtherSqliteProgramsOut) {
    test::TempDir dir;
    auto prefs = Prefs::Open(dir.Path());  // the lock is taken at open, before any write
    sqlite3* other = nullptr;
    // sqlite3_open does not read the file yet, so it succeeds despite the lock; the refusal shows
    // when the first statement runs.
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_BUSY);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES('x', 'int', 1)", nullptr, nullptr, nullptr),
              SQLITE_BUSY);
    EXPECT_TRUE(prefs->SetInt("ClearedLevel", 3));
    // Asked again after a write, to show that the lock is kept between transactions and not
    // released with each commit.
    EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_BUSY);
    sqlite3_close(other);
    EXPECT_FALSE(prefs->HasKey("x"));
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3-shm")) << "the WAL index lives in memory";
}

TEST(PrefsFile, AnotherSqliteProgramHoldingTheFileLocksItToo) {
    test::TempDir dir;
    // The temporary store is destroyed at the end of this statement, which frees the file for the
    // other connection.
    Prefs::Open(dir.Path())->SetInt("ClearedLevel", 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes its lock at once instead of waiting for a first write, so the file is
    // held before Open is tried.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = Snapshot(dir.Path());

    LogCapture capture;
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_FALSE(prefs->IsPersistent());
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{{LogLevel::Error, "Prefs: '" + (dir / "prefs.sqlite3").string() +
                                                          "' is in use by another program (database "
                                                          "is locked); " +
                                                          IN_MEMORY_FALLBACK}}));
    prefs.reset();
    EXPECT_TRUE(Snapshot(dir.Path()) == before) << "the file changed";
    // A locked file must not be mistaken for a corrupt one: moving it aside would take it from the
    // program using it.
    EXPECT_TRUE(AsideNames(dir.Path()).empty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Prefs::Open(dir.Path())->GetInt("ClearedLevel"), 3);
}

}  // namespace
}  // namespace engine
