// Whole runs of the app with the services: a served stage order played from
// the next start, a dead server leaving the defaults, a cleared level's
// events, and a stop signal during a fetch that never ends.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppMain.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "common/TestServer.h"
#include "engine/store/Prefs.h"
#include "platform/services/EventsFile.h"

namespace {

using engine::test::AssetsDir;

void WriteJson(const std::filesystem::path& file, const nlohmann::json& json) {
    std::ofstream(file) << json.dump();
}

// With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Runs the app headless in the game scene with `extra` options; returns the exit code.
int RunGame(const std::filesystem::path& data, std::vector<std::string> extra,
            std::string* errors = nullptr) {
    // `args` owns the text that `argv` points into. Pointers are taken only once every option is
    // in, because growing the vector can move its strings and leave earlier pointers dangling.
    std::vector<std::string> args = {"zorvell",     "--headless", "--data-dir",
                                     data.string(), "--scene",    "GameScene"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = app::AppMain(static_cast<int>(argv.size()), argv.data(), AssetsDir(), out, err);
    if (errors) *errors = err.str();
    return code;
}

// Returns the stage of the earliest level-loaded event. A run that loaded no level gives an empty
// string, which matches no stage name and so fails the comparison in the test.
std::string FirstStage(const std::filesystem::path& report) {
    const nlohmann::json run = ReadJson(report);
    for (const auto& event : run["events"])
        if (event["name"] == "level-loaded") return event["stage"];
    return "";
}

TEST(ServicesRun, AServedStageOrderIsPlayedFromTheSecondRunAndADeadServerLeavesTheDefaults) {
    test::TestServer server;
    server.SetCustom(R"({"StageIdList": "8,3,7"})");
    engine::test::TempDir dir("zorvell-services-run");
    WriteJson(dir / "served.json", {{"remoteConfig", {{"url", server.Url("/custom")}}}});
    WriteJson(dir / "closed.json", {{"remoteConfig", {{"url", "http://127.0.0.1:1/"}}}});
    const std::string report = (dir / "report.json").string();
    // Having the key is enough, even with the value 0: the consent screen stays away and the level
    // loads without a tap. Both directories need it, as neither run sends input.
    for (const char* data : {"data", "fresh"}) engine::Prefs::Open(dir / data)->SetInt("GDPR_OK", 0);
    // Both rounds share one data directory. The first starts on the default Stage_001 while the
    // order "8,3,7" is fetched; the second finds that order stored and starts on its first entry,
    // 8, as Stage_008.
    for (const char* expected : {"Stage_001", "Stage_008"}) {
        std::string errors;
        ASSERT_EQ(
            RunGame(dir / "data",
                    {"--settings", (dir / "served.json").string(), "--seconds", "2", "--report", report},
                    &errors),
            0)
            << errors;
        EXPECT_EQ(FirstStage(report), expected);
    }
    // Uses its own data directory, since the order stored in "data" would otherwise decide the
    // stage and hide what a failed fetch does.
    ASSERT_EQ(RunGame(dir / "fresh",
                      {"--settings", (dir / "closed.json").string(), "--seconds", "3", "--report", report}),
              0);
    EXPECT_EQ(FirstStage(report), "Stage_001");
}

TEST(ServicesRun, ClearingLevelFiveLeavesItsLevelEndMilestoneAndProgressionLines) {
    engine::test::TempDir dir("zorvell-services-run");
    {
        // The inner scope lets go of the save before the app opens the same directory.
        auto prefs = engine::Prefs::Open(dir / "data");
        // Four cleared levels make the next one level 5, while --stage 1 below picks the layout to
        // play. That is why the expected lines pair level "5" with Stage_001, whose shipped
        // solution can then clear it.
        prefs->SetInt("ClearedLevel", 4);
        prefs->SetInt("GDPR_OK", 0);
        prefs->SetInt("ALREADY_RATED", 1);  // no rating dialog: only the analytics lines
    }
    const std::string solution = (AssetsDir() / "solutions" / "Stage_001.json").string();
    ASSERT_EQ(RunGame(dir / "data", {"--stage", "1", "--input", solution, "--seconds", "30"}), 0);
    std::vector<std::string> lines;
    std::ifstream in(dir / "data" / platform::EventsFile::FILE_NAME);
    for (std::string text; std::getline(in, text);) {
        // The ordered type keeps keys as written in the file, so dump() can be compared as text.
        // Plain json sorts them and would put "progression1" ahead of "status".
        const auto line = nlohmann::ordered_json::parse(text);
        // Start-up and attribution lines are left out, so the list below holds just what clearing
        // the level wrote, in file order.
        if (line["service"] == "attribution" || line["event"] == "initialize") continue;
        // A line stamped in the first 4 seconds of game time fails, which ties these events to the
        // clear rather than to the start.
        EXPECT_GT(line["gameTime"].get<double>(), 4.0);
        lines.push_back(line["service"].get<std::string>() + " " + line["event"].get<std::string>() + " " +
                        line["parameters"].dump());
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"(events level_end {"level":"5","stage_name":"Stage_001"})",
            "events level_5 {}",
            R"(progression progression {"status":"Complete","progression1":"Level_005","progression2":"Level_Progress"})",
            R"(progression progression {"status":"Complete","progression1":"Id_005","progression2":"Stage_Id_Progress"})",
        }));
}

TEST(ServicesRun, AStopSignalDuringAFetchThatNeverAnswersEndsTheRunWithTheSaveClosed) {
    // A listening socket nobody reads: connections complete and no answer ever comes.
    // No server thread either, so the process forks with one thread only.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zeroed, so the port is 0 and the system picks a free one. getsockname reads it back after
    // bind, and ntohs turns it into host order for the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    engine::test::TempDir dir("zorvell-services-run");
    // The 60 s timeout and the 600 s run are both far beyond the 10 s allowed below, so an exit in
    // time can only come from the signal.
    WriteJson(dir / "never.json", {{"remoteConfig", {{"url", url}, {"timeoutSeconds", 60}}}});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int code =
            RunGame(dir / "data", {"--settings", (dir / "never.json").string(), "--seconds", "600"});
        // Leaves at once with the app's code. Returning instead would carry the child on through
        // the rest of the test and the parent's other tests, and a normal exit would run the exit
        // handlers inherited from the parent.
        _exit(code);
    }
    // The headless run reaches the fetch's result time at once and waits there for the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto signalled = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    // False when SIGTERM killed the process by its default action, so this proves the app caught
    // the signal and returned by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(seconds, 10.0) << "not the fetch's 60 s timeout";
    // SQLite removes the write-ahead file when the last connection closes properly; one left
    // behind means the process ended with the save open.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.sqlite3-wal")) << "the save was closed";
    EXPECT_TRUE(engine::Prefs::Open(dir / "data")->IsPersistent()) << "the lock was released";
    // Held open until the child is gone, so its connection is accepted by the system rather than
    // refused, which would end the fetch early.
    close(listener);
}

}  // namespace
