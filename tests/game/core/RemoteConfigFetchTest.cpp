// The tuning values' fetch cycle on the real remote-configuration stand-in,
// against a server on 127.0.0.1: what each kind of answer logs and leaves
// in the store, when results arrive, and what survives into the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "common/ServiceRig.h"
#include "common/TestServer.h"
#include "engine/log/LogCapture.h"
#include "game/core/ClearedLevel.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/services/AnalyticsServiceInitializer.h"
#include "platform/services/RemoteConfigStandIn.h"

namespace {

using engine::LogLevel;
using zorvell::RemoteConfigDataStore;

// Lines of the store's fetch cycle, in order (other lines left out).
std::vector<std::string> CycleLines(const engine::LogCapture& capture) {
    // These are matched as whole lines; the throttle line carries a time that varies and is
    // matched by its beginning instead.
    static const std::vector<std::string> KNOWN = {
        "Fetch canceled.",
        "Fetch encountered an error.",
        "Fetch completed successfully!",
        "Latest Fetch call still pending.",
        "Fetch failed for unknown reason",
        "Remote data loaded and ready.",
    };
    std::vector<std::string> lines;
    // The store logs its fetch cycle at info level, even the lines that tell of an error, so one
    // level is enough and the order is kept.
    for (const std::string& text : capture.Texts(LogLevel::Info))
        if (std::find(KNOWN.begin(), KNOWN.end(), text) != KNOWN.end() ||
            text.rfind("Fetch throttled until ", 0) == 0)
            lines.push_back(text);
    return lines;
}

// A started store whose own start-up cycle is called off, so the test drives the fetches.
RemoteConfigDataStore& ManualStore(test::ServiceRig& rig) {
    auto& store = rig.Add<RemoteConfigDataStore>("RemoteConfig");
    // The frame lets the component start and schedule its delayed cycle; cancelling before that
    // would find nothing to cancel.
    rig.Frame();
    store.CancelInvoke(RemoteConfigDataStore::DELAY);
    return store;
}

// A minimum interval of 0 lets a test fetch again at once; the throttling test passes its own.
nlohmann::json Settings(const std::string& url, double timeout = 2.0, double minimumInterval = 0.0) {
    return {{"remoteConfig",
             {{"url", url}, {"timeoutSeconds", timeout}, {"minimumFetchIntervalSeconds", minimumInterval}}}};
}

struct Answer {
    const char* Name;
    // A path on the test server, a complete URL, or empty for a port where nothing listens.
    std::string Path;
    double TimeoutSeconds;
    std::vector<std::string> Lines;
    /// A warning naming why, for a failed fetch ("" for none).
    const char* Why;
    bool Fetched;
};

TEST(RemoteConfigFetch, EachKindOfAnswerLogsItsLinesAndOnlyAGoodOneChangesTheValues) {
    test::TestServer server;
    const std::vector<std::string> ok = {"Fetch completed successfully!", "Remote data loaded and ready."};
    // The store logs the same two lines for each kind of failure in the table; the cause is told
    // apart by the service's warning.
    const std::vector<std::string> failed = {"Fetch encountered an error.",
                                             "Fetch failed for unknown reason"};
    const std::vector<Answer> answers = {
        {"good", "/good", 2.0, ok, "", true},
        {"slow but in time", "/slow", 2.0, ok, "", true},
        {"garbage", "/garbage", 2.0, failed, "the answer is not JSON", false},
        {"not an object", "/array", 2.0, failed, "the answer is not a JSON object", false},
        {"huge", "/huge", 2.0, failed, "body over 65536 bytes", false},
        {"HTTP 500", "/500", 2.0, failed, "HTTP 500", false},
        {"never answering", "/never", 0.3, failed, "fetch failed: ", false},
        {"closed port", "", 2.0, failed, "Connection", false},
        {"not http", "file:///etc/passwd", 2.0, failed, "", false},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.Name);
        std::string url = answer.Path.empty() ? "http://127.0.0.1:1/" : answer.Path;
        if (url[0] == '/') url = server.Url(url);
        test::ServiceRig rig(Settings(url, answer.TimeoutSeconds));
        auto& store = ManualStore(rig);
        engine::LogCapture capture;
        store.SetDefaults();
        store.FetchValues();
        auto* service = rig.Get<platform::RemoteConfigStandIn>();
        // Waits on the service and not on the store, whose fetched flag stays false after a
        // failure and would never end the wait.
        ASSERT_TRUE(rig.FramesUntil([&] { return !service->FetchInFlight(); }));
        // One more frame lets the store handle the result before its lines and values are read.
        rig.Frame();

        EXPECT_EQ(CycleLines(capture), answer.Lines);
        // An empty text means that no particular warning is demanded, not that none may be logged.
        if (*answer.Why) {
            EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, answer.Why));
        }
        EXPECT_EQ(store.IsAlreadyFetched(), answer.Fetched);
        // The good answer serves 7 and a list of three ids; after a failure the defaults, 4 and
        // 115 ids, must still be there.
        EXPECT_EQ(store.InterstitialFirstShow.Value(), answer.Fetched ? 7 : 4);
        EXPECT_EQ(store.StageIdList.Value()->size(), answer.Fetched ? 3u : 115u);
        // Values are written to the preferences after a good answer alone, so a failed fetch
        // leaves nothing for a later run to pick up.
        EXPECT_EQ(rig.prefs->HasKey(platform::RemoteConfigStandIn::ACTIVE_VALUES_KEY), answer.Fetched);
    }
}

TEST(RemoteConfigFetch, AFetchSoonerThanTheMinimumIntervalIsThrottledUntilItsEnd) {
    test::TestServer server;
    test::ServiceRig rig(Settings(server.Url("/good"), 2.0, 3600.0));
    rig.clock = engine::test::FakeWallClock(engine::FromUnixSeconds(1798070400.0),
                                            3600);  // 2026-12-24 00:00 UTC, UTC+1
    auto& store = ManualStore(rig);
    store.SetDefaults();
    store.FetchValues();
    ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));

    // Ten minutes into the hour. The first fetch was at 01:00 local time, so the hour ends at
    // 02:00, the time the log line must name.
    rig.clock.Advance(600.0);
    engine::LogCapture capture;
    store.FetchValues();
    rig.Frames(2);
    EXPECT_EQ(CycleLines(capture), (std::vector<std::string>{"Fetch encountered an error.",
                                                             "Fetch throttled until 2026-12-24 02:00:00"}))
        << "an hour after the first fetch, in local time";

    // 600 + 3000 seconds is exactly the minimum interval, so this also checks that a fetch at the
    // very end of it is allowed.
    rig.clock.Advance(3000.0);
    capture.Clear();
    store.FetchValues();
    // The store's fetched flag is already true from the first fetch, so the wait has to look at
    // the service.
    ASSERT_TRUE(rig.FramesUntil([&] { return !rig.Get<platform::RemoteConfigStandIn>()->FetchInFlight(); }));
    rig.Frame();
    EXPECT_EQ(CycleLines(capture),
              (std::vector<std::string>{"Fetch completed successfully!", "Remote data loaded and ready."}));
}

TEST(RemoteConfigFetch, AFetchWhileOneIsInFlightReportsPendingAndTheFirstStillLands) {
    test::TestServer server;
    // The slow answer keeps the first fetch under way while the second is asked for.
    test::ServiceRig rig(Settings(server.Url("/slow")));
    auto& store = ManualStore(rig);
    engine::LogCapture capture;
    store.SetDefaults();
    store.FetchValues();
    // This call is turned down, and its two lines come before those of the first fetch, which goes
    // on undisturbed.
    store.FetchValues();
    ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    EXPECT_EQ(CycleLines(capture),
              (std::vector<std::string>{"Fetch encountered an error.", "Latest Fetch call still pending.",
                                        "Fetch completed successfully!", "Remote data loaded and ready."}));
}

TEST(RemoteConfigFetch, ANewStageOrderReplacesTheRecordWhileAHolderKeepsTheOldList) {
    test::TestServer server;
    test::ServiceRig rig(Settings(server.Url("/good")));
    auto& store = ManualStore(rig);
    // Holds the default list as a level in progress might, before a new order arrives.
    const zorvell::RemoteConfigIntList held = store.StageIdList.Value();
    store.SetDefaults();
    store.FetchValues();
    ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{8, 3, 7}));
    EXPECT_EQ(held->size(), 115u) << "the old list object is untouched";
    EXPECT_EQ(held->back(), 20);
}

TEST(RemoteConfigFetch, AListThatCannotBeReadKeepsItsValueAndTheNextTwoAreStillRead) {
    test::TestServer server;
    // ConversionPlayTimes is left out on purpose. The two lists after it use a comma and a
    // semicolon, so both separators are read from a served answer too.
    server.SetCustom(R"({"ConversionInstTimes": "1,2", "StageIdList": "4;5", "InterstitialFirstShow": 2,
                         "InterstitialInterval": 10, "SkinProgressABPattern": 3})");
    test::ServiceRig rig(Settings(server.Url("/custom")));
    auto& store = ManualStore(rig);
    engine::LogCapture capture;
    // Called on the service directly, because the store's own SetDefaults would register a text
    // for ConversionPlayTimes and there would be no failure to see.
    rig.Get<engine::IRemoteConfig>()->SetDefaults({});  // ConversionPlayTimes has no value at all
    store.FetchValues();
    ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    const auto info = capture.Texts(LogLevel::Info);
    const auto error = std::find(info.begin(), info.end(), "[ERROR] in ApplyValues()");
    ASSERT_NE(error, info.end());
    // The line after the error heading names the record that failed; the checks below show that
    // this one kept its default and the later two were applied.
    EXPECT_EQ(*(error + 1), "ConversionPlayTimes: no value under 'ConversionPlayTimes'");
    EXPECT_EQ(*store.ConversionPlayTimes.Value(), (std::vector<int>{5, 10, 20, 30}));
    EXPECT_EQ(*store.ConversionInstTimes.Value(), (std::vector<int>{1, 2}));
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{4, 5}));
}

TEST(RemoteConfigFetch, ServedValuesThatMustNotLandAreKeptOut) {
    test::TestServer server;
    // Not-a-number and infinite intervals (1e39 is one as a float) would stop interstitials; a served
    // "ClearedLevel" must not touch progress; other kinds of value are dropped.
    for (const char* interval : {"\"nan\"", "\"inf\"", "1e39"}) {
        SCOPED_TRACE(interval);
        // The interval is put into the JSON as written, quotes included: the first two rounds
        // serve a text and the third a number. 1e39 fits a double but is above the largest float,
        // about 3.4e38.
        server.SetCustom(std::string(R"({"ClearedLevel": 99, "InterstitialInterval": )") + interval +
                         R"(, "StageIdList": [1, 2], "SkinProgressABPattern": {"a": 1}})");
        test::ServiceRig rig(Settings(server.Url("/custom")));
        zorvell::ClearedLevel::SetValue(3);
        auto& store = ManualStore(rig);
        engine::LogCapture capture;
        store.SetDefaults();
        store.FetchValues();
        ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
        // The fetch itself succeeded, so the refusal concerns this one value and the default of 30
        // remains.
        EXPECT_EQ(store.InterstitialInterval.Value(), 30.0f);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "InterstitialInterval: "));
        EXPECT_EQ(zorvell::ClearedLevel::Value(), 3);
        // Lists are served as text such as "1,2"; a real JSON array is dropped with a warning, and
        // the default list stays.
        EXPECT_EQ(store.StageIdList.Value()->size(), 115u);
        EXPECT_EQ(store.SkinProgressABPattern.Value(), 1);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "served key 'StageIdList' is neither"));
    }
}

TEST(RemoteConfigFetch, OnFetchedRunsOnTheMainThreadAfterIsAlreadyFetched) {
    test::TestServer server;
    test::ServiceRig rig(Settings(server.Url("/good")));
    auto& store = ManualStore(rig);
    // One entry is added for each call, so comparing the whole vector below checks the thread and
    // the number of calls together.
    std::vector<std::thread::id> threads;
    bool fetchedFirst = false;
    store.OnFetched = [&] {
        threads.push_back(std::this_thread::get_id());
        fetchedFirst = store.IsAlreadyFetched();
    };
    store.SetDefaults();
    store.FetchValues();
    ASSERT_TRUE(rig.FramesUntil([&] { return !threads.empty(); }));
    // Further frames would bring out a second call for the same fetch.
    rig.Frames(3);
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(fetchedFirst);
}

TEST(RemoteConfigFetch, TheStartUpCycleRetriesAFailedCheckAndTheStatusCanBeForced) {
    test::TestServer server;
    nlohmann::json settings = Settings(server.Url("/good"));
    // The first two checks fail and the third goes through, but it then reports the forced status.
    settings["remoteConfig"]["dependencyCheckFailures"] = 2;
    settings["remoteConfig"]["dependencyStatus"] = "UnavailableUpdateRequired";
    test::ServiceRig rig(settings);
    engine::LogCapture capture;
    // Added without ManualStore, because here the start-up cycle itself is under test and must not
    // be cancelled.
    auto& store = rig.Add<RemoteConfigDataStore>("RemoteConfig");
    ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    // One error for each of the two failed checks and one for the status that could not be
    // resolved.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 3u);
    EXPECT_TRUE(capture.ContainsFragment(
        LogLevel::Error, "checking and fixing the remote configuration's dependencies failed"));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error,
                         "RemoteConfigDataStore: could not resolve all remote configuration dependencies: "
                         "UnavailableUpdateRequired"));
    // Checks at 0.2, 1.0 and 1.8 s; the third starts, and the cycle fetches whatever the status.
    EXPECT_GE(rig.engine->Time().time, 1.8f);
    EXPECT_EQ(rig.engine->FindObjectOfType<RemoteConfigDataStore>(), &store);
    EXPECT_EQ(store.GetGameObject().GetScene(), &rig.engine->PersistentScene()) << "survives loads";
}

TEST(RemoteConfigFetch, TheInitializerFetchesOnlyWhenAnalyticsIsAvailable) {
    test::TestServer server;
    for (const char* status : {"Available", "UnavailableMissing"}) {
        SCOPED_TRACE(status);
        // The slow answer keeps the initializer's fetch in flight for the three frames below,
        // however quickly a loaded machine would have served /good.
        nlohmann::json settings = Settings(server.Url("/slow"));
        settings["analytics"]["dependencyStatus"] = status;
        test::ServiceRig rig(settings);
        engine::LogCapture capture;
        auto& store = rig.Add<RemoteConfigDataStore>("RemoteConfig");
        rig.Add<zorvell::AnalyticsServiceInitializer>("Initializer");
        rig.Frames(3);  // before the store's own cycle at 0.2 s
        const bool available = std::string(status) == "Available";
        // With analytics available the initializer has already begun a fetch; otherwise nothing
        // may be in flight yet.
        EXPECT_EQ(rig.Get<platform::RemoteConfigStandIn>()->FetchInFlight(), available);
        if (!available) {
            EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                         "AnalyticsServiceInitializer: could not resolve all "
                                         "analytics dependencies: UnavailableMissing"));
        }
        // Values arrive in both rounds, since the store's own cycle fetches even when the
        // initializer did not.
        ASSERT_TRUE(rig.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    }
}

TEST(RemoteConfigFetch, HeadlessResultsArriveAtAFixedGameTimeWhateverTheServersSpeed) {
    test::TestServer server;
    // A server that never answers fails at the same game time, after one wait of the timeout.
    for (const auto& [path, fetched] : {std::pair{"/good", true}, {"/slow", true}, {"/never", false}}) {
        SCOPED_TRACE(path);
        nlohmann::json settings = Settings(server.Url(path), 1.0);
        // In a headless run the result is handed over 0.25 s of game time after the start, so runs
        // repeat exactly however fast the server is.
        settings["remoteConfig"]["headlessResultSeconds"] = 0.25;
        test::ServiceRig rig(settings, /*headless=*/true);
        auto& store = ManualStore(rig);
        auto* service = rig.Get<platform::RemoteConfigStandIn>();
        const float started = rig.engine->Time().time;
        store.SetDefaults();
        store.FetchValues();
        float landed = -1.0f;
        // Sixty frames limit the wait; if nothing lands, the time stays at -1 and the check below
        // fails.
        for (int i = 0; i < 60 && landed < 0.0f; ++i) {
            rig.Frame();
            if (!service->FetchInFlight()) landed = rig.engine->Time().time;
        }
        // The tolerance is half a frame at 60 frames per second, so landing one frame early or
        // late fails.
        EXPECT_NEAR(landed - started, 0.25f, 0.5f / 60.0f)
            << "the first frame at least 0.25 s after the start";
        EXPECT_EQ(store.IsAlreadyFetched(), fetched);
    }
}
TEST(RemoteConfigFetch, ActivatedValuesArePlayedFromTheNextStartAndDefaultsNeverDiscardThem) {
    test::TestServer server;
    // Declared outside the block, so the directory outlasts the first run and the second one opens
    // the same data.
    engine::test::TempDir data("zorvell-services-data");
    {
        // This rig closes at the end of the block, before the second opens the directory, as when
        // the app is quit and started again.
        test::ServiceRig first(Settings(server.Url("/good")), false, data.Path());
        auto& store = first.Add<RemoteConfigDataStore>("RemoteConfig");
        store.SetDefaults();
        store.FetchValues();
        ASSERT_TRUE(first.FramesUntil([&] { return store.IsAlreadyFetched(); }));
    }
    // Nothing listens at this address, so served values can only come from what the first run
    // saved.
    test::ServiceRig second(Settings("http://127.0.0.1:1/"), false, data.Path());
    auto& store = second.Add<RemoteConfigDataStore>("RemoteConfig");
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{8, 3, 7})) << "applied at creation";
    EXPECT_EQ(store.InterstitialFirstShow.Value(), 7);
    // The values are in use, but the flag speaks of a fetch in this run, and there has been none.
    EXPECT_FALSE(store.IsAlreadyFetched());
    store.SetDefaults();
    // Reads again after the defaults were registered, which shows that a saved value wins over a
    // default of the same name.
    store.ApplyValues();
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{8, 3, 7}));
    EXPECT_EQ(store.ConversionPlayTimes.Value()->size(), 4u) << "what was not served still has its default";
}

TEST(RemoteConfigFetch, AFetchEndingAfterItsStoreIsGoneTouchesNothing) {
    test::TestServer server;
    test::ServiceRig rig(Settings(server.Url("/slow")));
    auto& store = ManualStore(rig);
    int calls = 0;
    store.OnFetched = [&] { ++calls; };
    store.SetDefaults();
    store.FetchValues();
    // Destroys the store while its fetch is in flight, so the result comes back with no store to
    // receive it.
    engine::Engine::Destroy(store.GetGameObject());
    engine::LogCapture capture;
    auto* service = rig.Get<platform::RemoteConfigStandIn>();
    // The service outlives the store and still finishes the request, so the test can wait for the
    // moment that matters.
    ASSERT_TRUE(rig.FramesUntil([&] { return !service->FetchInFlight(); }));
    rig.Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(CycleLines(capture).empty());
}

TEST(RemoteConfigFetch, ShutdownWithAFetchThatNeverEndsIsPrompt) {
    test::TestServer server;
    test::ServiceRig rig(Settings(server.Url("/never"), 30.0));
    auto& store = ManualStore(rig);
    store.SetDefaults();
    store.FetchValues();
    // A few frames get the request under way, so that closing has a running worker to stop.
    rig.Frames(5);
    const auto start = std::chrono::steady_clock::now();
    rig.Close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five seconds leaves room for a slow machine and is still far below the 30 s that waiting for
    // the timeout would take.
    EXPECT_LT(seconds, 5.0) << "the worker is cancelled, not waited out (its timeout is 30 s)";
}

}  // namespace
