// Analytics and attribution on the real stand-ins: what each sender call
// leaves in events.jsonl, and the calls the game makes on a goal.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/EventLines.h"
#include "common/ServiceRig.h"
#include "common/TestServer.h"
#include "engine/log/LogCapture.h"
#include "engine/services/IAttribution.h"
#include "engine/store/Prefs.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/services/AttributionManager.h"
#include "game/services/EventAnalyticsSender.h"
#include "game/services/ProgressionAnalyticsSender.h"
#include "platform/services/EventsFile.h"

namespace {

using zorvell::EventAnalyticsSender;
using zorvell::ProgressionAnalyticsSender;

// Drives the analytics senders and the attribution manager inside a service rig and compares the
// lines they append to the events file with the exact text expected. Fixture tests share one rig,
// built anew for each test, and read the file through a cursor, so each check sees only what was
// written since the last one. The remote test builds its own rig, because its settings need the
// address of a local server. The attribution tests pause and resume the engine to provoke
// connections, and this key is what they search for or expect.
constexpr const char* KEY = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

using test::Describe;
using test::ReadEvents;

// A file that can't be opened gives an empty string, not an error.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string AD =
    R"(progression ad {"action":"Show","adType":"Interstitial","adNetwork":"TestNetwork","placement":"","duration":30})";

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        rig.Add<zorvell::RemoteConfigDataStore>("RemoteConfig");
        events = &rig.Add<EventAnalyticsSender>("Events");
        progression = &rig.Add<ProgressionAnalyticsSender>("Progression");
        rig.Frame();  // first frames: the progression service is initialised
    }
    // Reads the whole file again but describes only the entries after the first _seen, then moves
    // the cursor to the end. The first call in a test therefore also returns the initialize line
    // written by the constructor's frame.
    std::vector<std::string> Since() {
        const auto all = ReadEvents(rig.DataDir());
        auto lines = Describe(all, _seen);
        _seen = all.size();
        return lines;
    }

    test::ServiceRig rig{
        {{"analytics", {{"adNetworkName", "TestNetwork"}}}, {"attribution", {{"apiKey", KEY}}}}};
    // Both point at components that live in the rig, so they are valid only as long as it is.
    EventAnalyticsSender* events = nullptr;
    ProgressionAnalyticsSender* progression = nullptr;

private:
    std::size_t _seen = 0;
};

TEST_F(AnalyticsTest, LevelEndsAndClosedInterstitialsReportWhatTheDefaultListsHold) {
    EXPECT_EQ(Since(), (std::vector<std::string>{"progression initialize {}"}));

    // Level 5 is in the default list and adds a level_5 line to the usual level_end, while level 6
    // below adds nothing.
    events->PostLevelEnd(5, "Stage_005");
    EXPECT_EQ(Since(), (std::vector<std::string>{R"(events level_end {"level":"5","stage_name":"Stage_005"})",
                                                 "events level_5 {}"}));
    events->PostLevelEnd(6, "Stage_006");
    EXPECT_EQ(Since(),
              (std::vector<std::string>{R"(events level_end {"level":"6","stage_name":"Stage_006"})"}));

    // The ad line is written for both counts, the milestone only for 5. It stands before the
    // second ad line because the events sender is called first.
    for (int times : {4, 5}) {
        events->PostEventOnINSTShownIfNeed(times);
        progression->PostEventOnINSTShownIfNeed(times);
    }
    EXPECT_EQ(Since(), (std::vector<std::string>{AD, "events inst_times_5 {}", AD}));
}

TEST_F(AnalyticsTest, ProgressionEventsNameLevelAndPositionWithThreeDigits) {
    Since();
    engine::LogCapture capture;
    // Three digits are a minimum, not a limit: 3 becomes 003 and 1234 stays whole. The Id part
    // comes from the last argument and not from the stage name, so "Stage_014" with 12 gives
    // Id_012.
    progression->PostLevelEnd(3, "Stage_014", 12);
    progression->PostLevelEnd(1234, "Stage_007", 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info,
                                 "level_end: {level: 3, stage_id: 12, stage_name: Stage_014"));
    EXPECT_EQ(
        Since(),
        (std::vector<std::string>{
            R"(progression progression {"status":"Complete","progression1":"Level_003","progression2":"Level_Progress"})",
            R"(progression progression {"status":"Complete","progression1":"Id_012","progression2":"Stage_Id_Progress"})",
            R"(progression progression {"status":"Complete","progression1":"Level_1234","progression2":"Level_Progress"})",
            R"(progression progression {"status":"Complete","progression1":"Id_007","progression2":"Stage_Id_Progress"})",
        }));
    const auto all = ReadEvents(rig.DataDir());
    EXPECT_EQ(all.back()["gameTime"], 0.017) << "game time of the frame, to the millisecond";
    EXPECT_EQ(all.back()["time"], "2026-12-24T10:40:00.000Z") << "the wall clock, UTC";
}

TEST(AnalyticsRemote, RemoteMilestonesReplaceTheDefaultOnes) {
    // Declared before the rig, so it is destroyed after it and outlives everything that may still
    // fetch from it.
    test::TestServer server;
    server.SetCustom(R"({"ConversionInstTimes": "1,2", "ConversionPlayTimes": "50"})");
    test::ServiceRig fetched(nlohmann::json{{"remoteConfig", {{"url", server.Url("/custom")}}}});
    auto& store = fetched.Add<zorvell::RemoteConfigDataStore>("RemoteConfig");
    auto& sender = fetched.Add<EventAnalyticsSender>("Events");
    // The counts are posted only once the fetched lists are in, as the test is about those and not
    // the defaults.
    ASSERT_TRUE(fetched.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    // Going up to 5 also covers the default milestone, which must no longer fire; the level loop
    // passes 5 for the same reason.
    for (int times = 1; times <= 5; ++times) sender.PostEventOnINSTShownIfNeed(times);
    for (int level = 1; level <= 49; ++level) sender.PostLevelEnd(level, "Stage_001");
    sender.PostLevelEnd(50, "Stage_001");
    std::vector<std::string> milestones;
    // Each of the 50 level ends writes its own level_end line; dropping them leaves just the three
    // milestones.
    for (const std::string& line : Describe(ReadEvents(fetched.DataDir())))
        if (line.find("level_end") == std::string::npos) milestones.push_back(line);
    EXPECT_EQ(milestones, (std::vector<std::string>{"events inst_times_1 {}", "events inst_times_2 {}",
                                                    "events level_50 {}"}));
}

TEST_F(AnalyticsTest, AttributionConnectsAtStartAndOnEveryResumeAndTheKeyStaysSecret) {
    engine::LogCapture capture;
    rig.Add<zorvell::AttributionManager>("Attribution");
    rig.Frame();
    rig.engine->SetPaused(true);
    rig.engine->SetPaused(false);
    rig.engine->SetPaused(true);
    rig.engine->SetPaused(false);
    std::vector<std::string> lines;
    for (const std::string& line : Since())
        if (line.rfind("attribution", 0) == 0) lines.push_back(line);
    // One connection at start and one for each of the two resumes, each with a fresh instance; the
    // pauses leave no line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(attribution getInstance {"instance":1})",
                         R"(attribution connect {"instance":1})",
                         R"(attribution getInstance {"instance":2})",
                         R"(attribution connect {"instance":2})",
                         R"(attribution getInstance {"instance":3})",
                         R"(attribution connect {"instance":3})",
                     }));
    EXPECT_EQ(FileText(rig.DataDir() / platform::EventsFile::FILE_NAME).find(KEY), std::string::npos);
    for (const engine::LogLine& line : capture.Lines())
        EXPECT_EQ(line.Text.find(KEY), std::string::npos) << line.Text;
}

// Records the keys it is asked for.
class RecordingAttribution final : public engine::IAttribution, public engine::IAttributionInstance {
public:
    // Hands out this same object as the instance, so that Connect is counted here. The deleter
    // does nothing because the test's own shared_ptr already owns the object, and a normal one
    // would delete it a second time.
    std::shared_ptr<engine::IAttributionInstance> GetInstance(const std::string& apiKey) override {
        Keys.push_back(apiKey);
        return std::shared_ptr<engine::IAttributionInstance>(this, [](engine::IAttributionInstance*) {});
    }
    void Connect() override { ++Connects; }
    std::vector<std::string> Keys;
    int Connects = 0;
};

TEST_F(AnalyticsTest, EveryConnectionUsesTheKeyOfTheSettings) {
    auto recording = std::make_shared<RecordingAttribution>();
    // Registered before the manager is added, so that its very first connection already goes to
    // the recorder.
    rig.engine->GetServices().Register<engine::IAttribution>(recording);
    rig.Add<zorvell::AttributionManager>("Attribution");
    rig.Frame();
    rig.engine->SetPaused(true);
    EXPECT_EQ(recording->Connects, 1) << "going to the background connects nothing";
    rig.engine->SetPaused(false);
    // One key for the start and one for the resume, both equal to the setting.
    EXPECT_EQ(recording->Keys, (std::vector<std::string>{KEY, KEY}));
    EXPECT_EQ(recording->Connects, 2);
}

}  // namespace
