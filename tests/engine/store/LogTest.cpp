/*
 * Exercises the logger through two kinds of destination: captures held in memory and a file opened
 * in a data directory. A capture receives lines from its construction until it goes out of scope,
 * so each test creates it before the calls it wants to observe. The log file receives lines
 * between Open and Close and is read back as text afterwards. Logging goes through static calls,
 * so nested captures and several threads all feed from the same stream of lines.
 */
#include <gtest/gtest.h>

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

// Reads the whole file in binary mode, so line endings arrive unchanged. A file that cannot be
// opened gives an empty string, which makes the searches for expected lines fail.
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

    capture.Clear();
    Log::Info("after clear");
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "after clear"}}));
}

TEST(LogCapture, SeesOnlyTheLinesLoggedWhileItIsAlive) {
    Log::Info("before any capture");
    LogCapture outer;
    {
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
            // The thread number is captured by value because the loop variable changes while
            // earlier threads are still running.
            for (int i = 0; i < LINES; ++i) Log::Info("thread {} line {}", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> texts = capture.Texts(LogLevel::Info);
    const std::set<std::string> distinct(texts.begin(), texts.end());
    EXPECT_EQ(texts.size(), std::size_t{THREADS * LINES});
    // The count alone would accept one line recorded twice in place of another. With 4 threads of
    // 200 lines, 800 different texts show that none was lost, repeated or mixed with another.
    EXPECT_EQ(distinct.size(), std::size_t{THREADS * LINES});
    EXPECT_TRUE(distinct.contains("thread 3 line 199"));
}

TEST(Log, OpenAddsTheLogFileInTheDataDirectoryUntilClose) {
    test::TempDir dir;
    // None of these nested directories exists yet, so Open has to create the path before the file.
    const std::filesystem::path dataDir = dir / "not/yet/there";
    ASSERT_TRUE(Log::Open(dataDir));
    Log::Info("written to the file");
    Log::Error("an error for the file");
    Log::Close();
    Log::Info("after close");

    const std::string text = ReadText(dataDir / "zorvell.log");
    EXPECT_NE(text.find("[info] written to the file\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] an error for the file\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after close"), std::string::npos) << text;
}

TEST(Log, OpenThatCannotWriteTheFileLogsAnErrorAndGoesOnWithTheConsole) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "zorvell.log");  // a directory where the file should be
    // The capture has to exist before Open, because the error is logged during that call.
    LogCapture capture;
    EXPECT_FALSE(Log::Open(dir.Path()));
    Log::Info("still logging");

    const std::string file = (dir / "zorvell.log").string();
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{
                                   {LogLevel::Error, "Log: cannot open log file '" + file +
                                                         "': Is a directory; logging to the console only"},
                                   {LogLevel::Info, "still logging"},
                               }));
}

}  // namespace
}  // namespace engine
