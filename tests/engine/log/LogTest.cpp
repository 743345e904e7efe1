/*
 * These tests check logging from both ends: in memory, through a capture that records lines while
 * it lives, and on disk, through the files that Log::Open adds under a data directory. Log is used
 * through static calls, so its state is shared by the whole process, and a test that opens the
 * files closes them again. Disk tests work in a temporary directory and read the files back as
 * text. The last one forks two writers, because the size limit has to hold between processes and
 * not just between threads.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"

namespace engine {
namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened reads as empty text, so a
// check that some text is absent means little without another check that some text is present.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogCapture, RecordsLevelAndExactTextInOrder) {
    LogCapture capture;
    Log::Info("Stage loaded");
    Log::Warning("RemoteConfigDataStoreis nothing");
    Log::Error("{not a format} 100%");  // a plain text is never parsed as a format
    Log::Info("level {} of {}", 3, 10);

    // Lines are compared by level and text together and in order, so a swapped pair fails as well
    // as a changed word.
    const std::vector<LogLine> expected = {
        {LogLevel::Info, "Stage loaded"},
        {LogLevel::Warning, "RemoteConfigDataStoreis nothing"},
        {LogLevel::Error, "{not a format} 100%"},
        {LogLevel::Info, "level 3 of 10"},
    };
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "RemoteConfigDataStoreis nothing"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "RemoteConfigDataStoreis nothing")) << "the level counts";
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Stage")) << "Contains compares whole texts";
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Info, "Stage"));
    EXPECT_EQ(capture.Texts(LogLevel::Info), (std::vector<std::string>{"Stage loaded", "level 3 of 10"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);

    // Clear drops what was recorded but leaves the capture listening, as the next line logged
    // shows.
    capture.Clear();
    Log::Info("after clear");
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "after clear"}}));
}

TEST(LogCapture, SeesOnlyTheLinesLoggedWhileItIsAlive) {
    // Logged with no capture alive, this line must not turn up later in the outer one.
    Log::Info("before any capture");
    LogCapture outer;
    {
        // Captures may nest: a line goes to both, and the end of the inner one must unhook that
        // one alone.
        LogCapture inner;
        Log::Info("seen by both");
        EXPECT_EQ(inner.Lines(), (std::vector<LogLine>{{LogLevel::Info, "seen by both"}}));
    }
    Log::Info("seen by the outer one");
    EXPECT_EQ(outer.Texts(LogLevel::Info),
              (std::vector<std::string>{"seen by both", "seen by the outer one"}));
}

TEST(LogCapture, RecordsEveryLineLoggedFromSeveralThreads) {
    constexpr int THREADS = 4;
    constexpr int LINES = 200;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            // The thread number is captured by value, since the loop variable changes while the
            // threads run.
            for (int i = 0; i < LINES; ++i) Log::Info("thread {} line {}", t, i);
        });
    }
    // Joined before the texts are read, so that all the lines have been logged by then.
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> texts = capture.Texts(LogLevel::Info);
    // The count of 4 * 200 = 800 finds lost lines; the set finds a line recorded twice in place of
    // another, which the count alone would miss.
    const std::set<std::string> distinct(texts.begin(), texts.end());
    EXPECT_EQ(texts.size(), std::size_t{THREADS * LINES});
    EXPECT_EQ(distinct.size(), std::size_t{THREADS * LINES});
    EXPECT_TRUE(distinct.contains("thread 3 line 199"));
}

TEST(Log, OpenAddsTheLogFileInTheDataDirectoryUntilClose) {
    test::TempDir dir;
    // None of these three levels exists yet, so Open has to create them.
    const std::filesystem::path dataDir = dir / "not/yet/there";
    ASSERT_TRUE(Log::Open(dataDir));
    Log::Info("written to the file");
    Log::Error("an error for the file");
    // Information lines may still be buffered until Close, so the file is read after it.
    Log::Close();
    Log::Info("after close");

    const std::string text = ReadText(dataDir / "zorvell.log");
    EXPECT_NE(text.find("[info] written to the file\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] an error for the file\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after close"), std::string::npos) << text;
}

TEST(Log, OpenThatCannotWriteTheFileLogsAnErrorAndGoesOnWithTheConsole) {
    test::TempDir dir;
    // A directory of that name makes the open fail for any user, root included, which taking away
    // write permission would not.
    std::filesystem::create_directory(dir / "zorvell.log");  // a directory where the file should be
    // Made before Open, because the error line is logged during that call.
    LogCapture capture;
    EXPECT_FALSE(Log::Open(dir.Path()));
    Log::Info("still logging");

    const std::string file = (dir / "zorvell.log").string();
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{
                                   {LogLevel::Error, "Log: cannot open log file '" + file +
                                                         "': Is a directory; logging to the console only"},
                                   {LogLevel::Info, "still logging"},
                               }));
    // Called although Open failed, so Close has to cope with having no file.
    Log::Close();
}

TEST(Log, WarningsAndErrorsAlsoGoToTheErrorsFileWithEveryEarlierLineWrittenFirst) {
    test::TempDir dir;
    ASSERT_TRUE(Log::Open(dir.Path()));
    // Nothing here is at warning level, so these lines can wait in a buffer until the warning
    // pushes them out.
    for (int i = 0; i < 50; ++i) Log::Info("contact {}", i);
    Log::Warning("a warning");
    // The warning has flushed the information lines before it, in order.
    const std::string text = ReadText(dir / "zorvell.log");
    EXPECT_NE(text.find("[info] contact 49\n"), std::string::npos) << text;
    EXPECT_LT(text.find("[info] contact 49\n"), text.find("[warning] a warning\n"));
    Log::Info("later");
    Log::Error("an error");
    Log::Close();

    const std::string errors = ReadText(dir / "zorvell-errors.log");
    EXPECT_NE(errors.find("[warning] a warning\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("[error] an error\n"), std::string::npos) << errors;
    // The errors file takes warnings and errors alone, although information lines were logged both
    // before and after the warning.
    EXPECT_EQ(errors.find("[info]"), std::string::npos) << errors;
    EXPECT_NE(ReadText(dir / "zorvell.log").find("[info] later\n"), std::string::npos) << "flushed by Close";
}

TEST(Log, TwoProcessesOnOneDataDirectoryKeepTheErrorsFileWithinItsLimit) {
    test::TempDir dir;
    constexpr int LINES = 4000;  // ~110 bytes each: two writers fill the file over three times
    std::vector<pid_t> children;
    for (char writer : {'a', 'b'}) {
        // Each child opens the log for itself after the fork, so the two share the files on disk
        // but no memory, and a lock within one process could not keep them apart.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Keeps thousands of warnings off the console; the files still receive them, as the
            // counts below require.
            Log::SetConsoleLevel(LogLevel::Error);
            Log::Open(dir.Path());
            for (int i = 0; i < LINES; ++i)
                Log::Warning("writer {} line {:05d} ..........................................", writer, i);
            // Lines have to be on disk by now: _exit runs no exit handlers and flushes no streams.
            // It also stops the child from returning into the test runner, which would run the
            // remaining tests a second time.
            Log::Close();
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal fails the first half of this check, where its exit status
        // would mean nothing.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::size_t lines = 0;
    // The current file and two older, numbered ones. All three must exist, since the writers
    // together produce more than three files' worth.
    for (const char* name : {"zorvell-errors.log", "zorvell-errors.1.log", "zorvell-errors.2.log"}) {
        const std::filesystem::path file = dir / name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        EXPECT_LE(std::filesystem::file_size(file), Log::ERRORS_FILE_MAX_BYTES) << name;
        std::ifstream in(file);
        // Each message ends in the same long run of dots, so a line cut by the other process or by
        // a change of file lacks the full run.
        for (std::string line; std::getline(in, line); ++lines)
            ASSERT_NE(line.find(".........................................."), std::string::npos)
                << name << ": a line was torn: " << line;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "zorvell-errors.3.log"));
    // At 120 bytes a line, slightly more than a real one takes, this asks for about two full files
    // of lines. The current file may be nearly empty just after a change, so three full files
    // cannot be demanded.
    EXPECT_GT(lines, 2u * Log::ERRORS_FILE_MAX_BYTES / 120) << "the newest lines are kept";
}

}  // namespace
}  // namespace engine
