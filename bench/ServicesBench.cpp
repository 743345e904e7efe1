// The service stand-ins' costs on the frame loop: one events.jsonl line (a
// write() each), and one whole remote-configuration fetch from a server on
// 127.0.0.1 (worker thread, GET, parse) as the main thread sees it.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "engine/core/Workers.h"
#include "engine/store/Prefs.h"
#include "platform/services/EventsFile.h"
#include "platform/services/RemoteConfigStandIn.h"

namespace {

// Times two services against real resources: a log file in a temporary directory and an HTTP
// server run on a thread of this process. This helper makes the directory for both, and returns an
// empty path when it cannot be created. The fetch benchmark needs its parts in a fixed order: the
// server is up before the settings name its port, and the client is gone before workers, store and
// server are shut down.
std::filesystem::path TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void EventsFileAppend(benchmark::State& state) {
    const auto dir = TempDir();
    platform::EventsFile events(dir, engine::SystemWallClock::Instance(), [] { return 4.75f; });
    int level = 0;
    for (auto _ : state)
        events.Append("events", "level_end",
                      {{"level", std::to_string(++level)}, {"stage_name", "Stage_005"}});
    std::filesystem::remove_all(dir);
}
BENCHMARK(EventsFileAppend);

void RemoteConfigFetchRoundTrip(benchmark::State& state) {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"StageIdList": "8,3,7", "InterstitialFirstShow": 7})", "application/json");
    });
    // The system picks a free port here, before the thread starts, so the number is known when the
    // settings are built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto dir = TempDir();
    auto prefs = engine::Prefs::Open(dir);
    engine::Prefs::SetCurrent(prefs.get());
    engine::Workers workers;
    engine::Settings settings(
        nlohmann::json{{"remoteConfig", {{"url", "http://127.0.0.1:" + std::to_string(port) + "/"}}}});
    platform::StandInContext context{dir, &settings, false};
    // The context holds pointers to settings and workers, so both are declared outside the block
    // in which remoteConfig lives.
    context.Workers = &workers;
    {
        platform::RemoteConfigStandIn remoteConfig(context);
        for (auto _ : state) {
            bool done = false;
            // The callback writes to done by reference, so the iteration may not end before it has
            // run; polling until done is set ensures that.
            remoteConfig.Fetch(0.0, [&](engine::FetchOutcome) { done = true; });
            while (!done) remoteConfig.PollServices();
            remoteConfig.Activate();
        }
    }
    // Workers are joined while the server can still answer, and the current store is unset before
    // it is freed. Stopping the server lets listen_after_bind return, without which the join would
    // wait forever.
    workers.CancelAndJoin();
    engine::Prefs::SetCurrent(nullptr);
    prefs.reset();
    server.stop();
    thread.join();
    std::filesystem::remove_all(dir);
}
BENCHMARK(RemoteConfigFetchRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
