/*
 * Checks the contract of the key-value store, running most expectations twice through a
 * parameterised fixture: once on a file and once in memory. The remaining tests cover writes from
 * several threads, rows that another tool put into the file, escaping in log lines and the
 * process-wide current store. Rows are planted with raw SQL while the store is closed, because an
 * open store locks its file. The current-store test runs in a forked child, since its first-use
 * warning depends on what the process has done before.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/store/Prefs.h"

namespace engine {
namespace {

// Runs raw SQL against a store's file, as another tool (or an older build) would.
void ExecRaw(const std::filesystem::path& file, const char* sql) {
    // The store on this file must be closed before the call, or the statements fail on its lock.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

enum class Backing { File, Memory };

// Each test runs once per backing and gets its own fixture object, so no stored values pass from
// one test to the next.
class PrefsStoreTest : public testing::TestWithParam<Backing> {
protected:
    // Repeated calls within one test differ by backing: a file store reopens the same directory
    // and finds the earlier values, while a memory store starts empty. An earlier file store must
    // be destroyed first, because it holds the lock.
    std::unique_ptr<Prefs> Make() const {
        return GetParam() == Backing::File ? Prefs::Open(_dir.Path()) : Prefs::InMemory();
    }

    // Belongs to the fixture so that it outlives the stores made in the test body and stays the
    // same between calls to Make.
    test::TempDir _dir;
};

INSTANTIATE_TEST_SUITE_P(Backings, PrefsStoreTest, testing::Values(Backing::File, Backing::Memory),
                         [](const auto& testCase) {
                             return testCase.param == Backing::File ? "File" : "Memory";
                         });

TEST_P(PrefsStoreTest, ValuesReadBackExactlyAsWritten) {
    auto prefs = Make();
    for (int value : {0, 1, -1, INT_MAX, INT_MIN}) {
        EXPECT_TRUE(prefs->SetInt("int", value));
        // The default 42 is not among the written values, so a read that fell back to it cannot
        // pass.
        EXPECT_EQ(prefs->GetInt("int", 42), value);
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // Covers both zeros, a value that rounds to the smallest denormal, the largest finite values
    // and both infinities, so any loss on the way through the store's number format shows.
    for (float value : {0.f, -0.f, 0.1f, 1e-45f, FLT_MAX, -FLT_MAX, infinity, -infinity}) {
        EXPECT_TRUE(prefs->SetFloat("float", value));
        const float read = prefs->GetFloat("float", 42.f);
        EXPECT_EQ(read, value);
        // 0.f == -0.f is true, so the comparison above cannot see a lost minus sign; signbit can.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << value;
    }
    // The explicit length 3 keeps the zero byte and the "b" after it; without it the string would
    // end at "a".
    const std::string strings[] = {"", "AAECAw==", "ünïcødé ✓", std::string("a\0b", 3),
                                   std::string(100000, 'x')};
    for (const std::string& value : strings) {
        EXPECT_TRUE(prefs->SetString("string", value));
        EXPECT_EQ(prefs->GetString("string", "default"), value);
    }
}

TEST_P(PrefsStoreTest, MissingKeysGiveTheCallersDefaultSilently) {
    auto prefs = Make();
    LogCapture capture;
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetInt("missing", 7), 7);
    EXPECT_EQ(prefs->GetFloat("missing"), 0.f);
    EXPECT_EQ(prefs->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs->HasKey("missing"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_P(PrefsStoreTest, ReadingAsAnotherTypeGivesTheDefaultAndAnError) {
    auto prefs = Make();
    // The text looks like a number on purpose: reading it as an int must give the default 9, not a
    // converted 5.
    prefs->SetString("Skins", "5");
    prefs->SetInt("ClearedLevel", 3);
    LogCapture capture;
    EXPECT_EQ(prefs->GetInt("Skins", 9), 9);
    EXPECT_EQ(prefs->GetFloat("Skins", 1.5f), 1.5f);
    EXPECT_EQ(prefs->GetString("ClearedLevel", "none"), "none");
    EXPECT_EQ(
        capture.Lines(),
        (std::vector<LogLine>{
            {LogLevel::Error, "Prefs: key 'Skins' holds a string, not an int; using the default"},
            {LogLevel::Error, "Prefs: key 'Skins' holds a string, not a float; using the default"},
            {LogLevel::Error, "Prefs: key 'ClearedLevel' holds an int, not a string; using the default"},
        }));

    // Writing with another type replaces value and type.
    prefs->SetFloat("Skins", 2.5f);
    EXPECT_EQ(prefs->GetFloat("Skins"), 2.5f);
    EXPECT_EQ(prefs->GetString("Skins", "none"), "none");
}

TEST_P(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    auto prefs = Make();
    prefs->SetString("GDPR_OK", "");
    EXPECT_TRUE(prefs->HasKey("GDPR_OK")) << "an empty string is present";
    prefs->SetInt("ALREADY_RATED", 1);
    prefs->SetFloat("volume", 0.5f);

    EXPECT_TRUE(prefs->DeleteKey("GDPR_OK"));
    // Deleting an absent key counts as success: the result tells whether the operation worked, not
    // whether something was removed.
    EXPECT_TRUE(prefs->DeleteKey("never written"));
    EXPECT_FALSE(prefs->HasKey("GDPR_OK"));
    EXPECT_TRUE(prefs->HasKey("ALREADY_RATED"));

    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_FALSE(prefs->HasKey("ALREADY_RATED"));
    EXPECT_FALSE(prefs->HasKey("volume"));
    prefs->SetInt("ALREADY_RATED", 2);
    prefs->Save();
    EXPECT_EQ(prefs->GetInt("ALREADY_RATED"), 2);
}

TEST_P(PrefsStoreTest, TheCommitObserverHearsEveryCommittedChangeAndNoFailedOne) {
    auto prefs = Make();
    int commits = 0;
    prefs->SetCommitObserver([&] { ++commits; });
    prefs->SetInt("a", 1);
    prefs->SetFloat("b", 2.5f);
    prefs->SetString("c", "x");
    EXPECT_EQ(commits, 3);
    LogCapture log;
    EXPECT_FALSE(prefs->SetFloat("b", std::nanf("")));
    EXPECT_EQ(commits, 3) << "a refused write commits nothing";
    EXPECT_TRUE(prefs->CopyAsideIfAbsent("a", "a.aside"));
    // The target exists from the line before, so this copy writes nothing, returns false and
    // leaves the observer unnotified.
    EXPECT_FALSE(prefs->CopyAsideIfAbsent("a", "a.aside"));
    EXPECT_EQ(commits, 4) << "only the copy that wrote counts";
    prefs->DeleteKey("a");
    prefs->DeleteAll();
    // Three writes and one copy made 4; DeleteKey and DeleteAll add one each, however many keys
    // DeleteAll removes.
    EXPECT_EQ(commits, 6);
}

TEST_P(PrefsStoreTest, NanIsRefusedAndTheEarlierValueKept) {
    auto prefs = Make();
    prefs->SetFloat("speed", 1.5f);
    LogCapture capture;
    // SQLite turns a bound NaN into NULL, which could not be read back as a float, so the store
    // refuses it before writing and 1.5 stays.
    EXPECT_FALSE(prefs->SetFloat("speed", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(prefs->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Prefs: cannot store NaN under key 'speed'; the value was not written"));
}

TEST_P(PrefsStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
    // Quotes and SQL fragments would break or alter a statement built by pasting text, "%", "_"
    // and "*" are wildcards in pattern matching, and "?1" is a parameter name. The empty key and
    // the one with a zero byte test length handling.
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "'; DROP TABLE prefs; --",
        "a' OR '1'='1",
        "%",
        "_",
        "*",
        "?1",
        "",
        std::string("nul\0key", 7),
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
    };
    auto prefs = Make();
    // Values start at 1 because GetInt gives 0 for a missing key, so a lost key cannot look
    // correct.
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i) + 1);
    prefs->SetInt("a", 100);

    // Treated as a pattern, "%" would match every key and empty the store; the checks below find
    // the others still there.
    EXPECT_TRUE(prefs->DeleteKey("%")) << "no pattern matching";
    EXPECT_FALSE(prefs->HasKey("%"));
    EXPECT_FALSE(prefs->HasKey("nul")) << "the whole key counts, zero bytes included";
    EXPECT_EQ(prefs->GetInt("a"), 100);
    const auto check = [&](Prefs& store) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == "%") continue;
            EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 1) << "key " << keys[i];
        }
    };
    check(*prefs);
    if (GetParam() == Backing::File) {
        // Closing comes before Make, as a second store on the same directory would be given memory
        // and find none of the keys.
        prefs.reset();
        auto reopened = Make();
        check(*reopened);
        EXPECT_EQ(reopened->GetInt("a"), 100);
    }
}

// The letter between the numbers keeps the pairs apart: thread 1 with index 11 gives "t1k11",
// thread 11 with index 1 gives "t11k1".
std::string KeyOf(int thread, int index) {
    return fmt::format("t{}k{}", thread, index);
}

TEST(PrefsThreads, WritesAndReadsFromSeveralThreadsAllLand) {
    test::TempDir dir;
    auto prefs = Prefs::Open(dir.Path());
    constexpr int THREADS = 4;
    constexpr int KEYS = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&prefs, t] {
            for (int k = 0; k < KEYS; ++k) {
                const std::string key = KeyOf(t, k);
                // Each pair has its own value while KEYS stays below 1000: thread 3 with key 39
                // stores 3039, so a value landing under the wrong key is noticed.
                prefs->SetInt(key, t * 1000 + k);
                prefs->GetInt(key);
                // All threads ask for the same key here, which makes their reads overlap with each
                // other and with the writes.
                prefs->HasKey("t0k0");
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) {
        for (int k = 0; k < KEYS; ++k) {
            // The default -1 is not a value any thread wrote, so a missing key fails even for
            // thread 0 and key 0, whose value is 0.
            EXPECT_EQ(prefs->GetInt(KeyOf(t, k), -1), t * 1000 + k);
        }
    }
}

TEST(PrefsRows, RowsThatCannotBeReadGiveTheDefaultAndAnError) {
    struct Case {
        const char* Key;
        const char* Row;  // (type, value) as SQL literals
        std::function<bool(Prefs&)> ReadsDefault;
        const char* Error;
    };
    // Each row has a type that does not fit its value, a value out of range or an unknown type.
    // For instance 5000000000 exceeds INT_MAX, 2147483647, and 1e300 exceeds FLT_MAX, about
    // 3.4e38. The lambdas pass defaults that differ from the stored values, so a true result means
    // the default was used.
    const Case cases[] = {
        {"i_text", "'int', 'abc'", [](Prefs& p) { return p.GetInt("i_text", -5) == -5; },
         "Prefs: the value of key 'i_text' cannot be read as int; using the default"},
        {"i_big", "'int', 5000000000", [](Prefs& p) { return p.GetInt("i_big", -5) == -5; },
         "Prefs: the value of key 'i_big' cannot be read as int; using the default"},
        {"i_real", "'int', 2.5", [](Prefs& p) { return p.GetInt("i_real", -5) == -5; },
         "Prefs: the value of key 'i_real' cannot be read as int; using the default"},
        {"f_text", "'float', 'x'", [](Prefs& p) { return p.GetFloat("f_text", -5.f) == -5.f; },
         "Prefs: the value of key 'f_text' cannot be read as float; using the default"},
        {"f_huge", "'float', 1e300", [](Prefs& p) { return p.GetFloat("f_huge", -5.f) == -5.f; },
         "Prefs: the value of key 'f_huge' cannot be read as float; using the default"},
        {"s_int", "'string', 5", [](Prefs& p) { return p.GetString("s_int", "d") == "d"; },
         "Prefs: the value of key 's_int' cannot be read as string; using the default"},
        {"s_blob", "'string', x'00ff'", [](Prefs& p) { return p.GetString("s_blob", "d") == "d"; },
         "Prefs: the value of key 's_blob' cannot be read as string; using the default"},
        {"t_bool", "'bool', 1", [](Prefs& p) { return p.GetInt("t_bool", -5) == -5; },
         "Prefs: key 't_bool' has the unknown type 'bool'; using the default"},
        {"t_number", "7, 1", [](Prefs& p) { return p.GetInt("t_number", -5) == -5; },
         "Prefs: key 't_number' has the unknown type '7'; using the default"},
    };
    test::TempDir dir;
    Prefs::Open(dir.Path()).reset();  // creates the file and its table
    std::string inserts;
    for (const Case& c : cases)
        inserts += std::string("INSERT INTO prefs VALUES('") + c.Key + "', " + c.Row + ");";
    ExecRaw(dir / Prefs::FILE_NAME, inserts.c_str());

    auto prefs = Prefs::Open(dir.Path());
    for (const Case& c : cases) {
        // A new capture for each case keeps the lines of earlier cases out of the exact
        // comparison.
        LogCapture capture;
        EXPECT_TRUE(c.ReadsDefault(*prefs)) << c.Key;
        EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Error, c.Error}})) << c.Key;
        // An unreadable row still counts as present: HasKey looks for the key, not for a usable
        // value.
        EXPECT_TRUE(prefs->HasKey(c.Key));
    }
    // The store stays usable and a good write replaces a bad row.
    EXPECT_TRUE(prefs->SetInt("i_text", 4));
    EXPECT_EQ(prefs->GetInt("i_text"), 4);
}

TEST(PrefsRows, AKeyWithControlCharactersIsEscapedInLogLines) {
    auto prefs = Prefs::InMemory();
    prefs->SetString("line\nbreak", "x");
    LogCapture capture;
    // Reading with the wrong type is just a way to make the store log the key. The newline, byte
    // 0x0a, has to appear as the four characters \x0a so that the message stays on one line.
    EXPECT_EQ(prefs->GetInt("line\nbreak", 1), 1);
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "Prefs: key 'line\\x0abreak' holds a string, not an int; using the default"));
}

// Runs `body` in a forked child, so that process-wide first-time behaviour is
// seen fresh whatever ran before in this process; the child's failures fail the test.
void InFreshProcess(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit; returning would let it run the remaining tests a second
    // time. Its exit code carries the test's failure state, because its failures are recorded only
    // in its own memory.
    if (pid == 0) {
        body();
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A crash by signal also fails here, since WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, see its output above";
}

TEST(PrefsCurrent, InstalledStoreIsCurrentAndAFallbackStandsInOtherwise) {
    InFreshProcess([] {
        LogCapture capture;
        const std::string warning =
            "Prefs: no store is installed; using a temporary in-memory store for this run (nothing will be "
            "saved)";
        // The first call without an installed store creates the fallback and logs the warning; the
        // later calls must return the same object, as the address checks show.
        Prefs& fallback = Prefs::Current();
        EXPECT_FALSE(fallback.IsPersistent());
        fallback.SetInt("ClearedLevel", 1);
        EXPECT_EQ(&Prefs::Current(), &fallback);
        EXPECT_EQ(Prefs::Current().GetInt("ClearedLevel"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Warning, warning), 1u) << "warned once";

        auto installed = Prefs::InMemory();
        // SetCurrent is given a plain pointer, and the unique_ptr here remains the owner.
        Prefs::SetCurrent(installed.get());
        EXPECT_EQ(&Prefs::Current(), installed.get());
        Prefs::Current().SetInt("ClearedLevel", 8);
        EXPECT_EQ(installed->GetInt("ClearedLevel"), 8);

        installed.reset();  // destroyed while current: uninstalls itself
        EXPECT_EQ(&Prefs::Current(), &fallback);
        // The fallback kept its own 1 while the installed store held 8, so the two share no
        // values.
        EXPECT_EQ(Prefs::Current().GetInt("ClearedLevel"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Warning, warning), 1u) << "still warned only once";
    });
}

}  // namespace
}  // namespace engine
