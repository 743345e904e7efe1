// Pieces of the service stand-ins: which URLs may be fetched, and the events
// file's lines and rotation.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "common/FakeWallClock.h"
#include "common/TempDir.h"
#include "platform/services/EventsFile.h"
#include "platform/services/HttpGet.h"

namespace {

// For an accepted URL the parts are checked too. For a refused one, an error text must be given.
TEST(HttpUrl, OnlyHttpAndHttpsUrlsWithAHostAreFetched) {
    struct Case {
        const char* Text;
        bool Ok;
        const char* HostPort;
        const char* Path;
    };
    // The port stays in HostPort. A missing path becomes "/", also in front of a bare query, and
    // the fragment is dropped: "?v=1#top" gives "/?v=1". User info, an empty host, spaces and line
    // breaks are refused even with an http scheme.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/config.json", true, "127.0.0.1:8080", "/config.json"},
        {"HTTPS://example.com", true, "example.com", "/"},
        {"http://example.com?v=1#top", true, "example.com", "/?v=1"},
        {"file:///etc/passwd", false, "", ""},
        {"ftp://example.com/x", false, "", ""},
        {"javascript:alert(1)", false, "", ""},
        {"gopher://127.0.0.1:6379/_FLUSHALL", false, "", ""},
        {"http://user:pw@example.com/", false, "", ""},
        {"http:///config.json", false, "", ""},
        {"http://exa mple.com/", false, "", ""},
        {"http://example.com/\r\nHost: evil", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Names the URL in any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.Text);
        platform::HttpUrl url;
        std::string error;
        EXPECT_EQ(platform::ParseHttpUrl(c.Text, url, error), c.Ok) << error;
        if (c.Ok) {
            EXPECT_EQ(url.HostPort, c.HostPort);
            EXPECT_EQ(url.Path, c.Path);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// Splits the file at newlines, without the newline itself. A file that cannot be opened gives an
// empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(EventsFile, EachCallIsOneWholeJsonLineEvenFromManyThreads) {
    engine::test::TempDir dir;
    // The quarter second is exact in binary, so the time below ends in .250Z.
    engine::test::FakeWallClock clock(engine::FromUnixSeconds(1798107879.25));
    platform::EventsFile events(dir.Path(), clock, [] { return 4.75f; });
    // A lone 0xff byte is never valid UTF-8. In the expected line it appears as the three bytes ef
    // bf bd, the replacement character U+FFFD.
    events.Append("events", "level_end", {{"level", "5"}, {"stage_name", "Stage_\xff"}});
    EXPECT_EQ(Lines(dir / "events.jsonl").at(0),
              R"({"time":"2026-12-24T10:24:39.250Z","gameTime":4.75,"service":"events","event":"level_end",)"
              R"("parameters":{"level":"5","stage_name":"Stage_)"
              "\xef\xbf\xbd"
              R"("}})")
        << "invalid UTF-8 is replaced, the line kept";

    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop changes it, while events is shared
    // by reference and so must outlive the threads joined below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) events.Append("progression", "ad", {{"thread", t}, {"i", i}});
        });
    for (auto& thread : threads) thread.join();
    const auto lines = Lines(dir / "events.jsonl");
    // The first line plus 4 × 200 from the threads. A lost or split line would change the count.
    ASSERT_EQ(lines.size(), 801u);
    // With exceptions turned off, a bad line parses to a discarded value, so the loop goes on and
    // reports each broken line.
    for (const std::string& line : lines)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

TEST(EventsFile, RotatesPastOneMebibyteKeepingTwoOlderFiles) {
    engine::test::TempDir dir;
    engine::test::FakeWallClock clock;
    platform::EventsFile events(dir.Path(), clock, [] { return 0.0f; });
    const std::string pad(1000, 'x');
    std::size_t written = 0;
    int count = 0;
    // Aims for a little more than three full files, so that the oldest lines are rotated out. The
    // 1100 added per line is an estimate: 1000 bytes of padding plus the JSON around it.
    while (written < 3 * platform::EventsFile::MAX_BYTES + 10000) {
        events.Append("events", "pad", {{"n", count++}, {"pad", pad}});
        written += 1100;
    }
    for (const char* name : {"events.jsonl", "events.1.jsonl", "events.2.jsonl"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(dir / name));
        // The limit holds for the live file too, so rotation comes before a line that would exceed
        // it.
        EXPECT_LE(std::filesystem::file_size(dir / name), platform::EventsFile::MAX_BYTES);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "events.3.jsonl"));
    // The newest line is last in events.jsonl, the lines before it in events.1.jsonl.
    const auto current = Lines(dir / "events.jsonl");
    const auto previous = Lines(dir / "events.1.jsonl");
    // Consecutive numbers across the boundary show that rotation neither lost nor repeated a line.
    const int first = nlohmann::json::parse(current.front())["parameters"]["n"];
    const int last = nlohmann::json::parse(previous.back())["parameters"]["n"];
    EXPECT_EQ(first, last + 1);
    // The counter is incremented after use, so the last number written is one below it.
    EXPECT_EQ(nlohmann::json::parse(current.back())["parameters"]["n"], count - 1);
}

}  // namespace
