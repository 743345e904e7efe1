#pragma once
// The outside-service stand-ins as the app wires them, on a bare engine: a
// real save in a temporary directory, worker threads, a fake wall clock
// (also the engine's IWallClock) and the given settings laid over nothing.
// Torn down in the app's order: stand-ins, workers, engine, save.
//
//   test::ServiceRig rig({{"remoteConfig", {{"url", server.Url("/good")}}}});
//   auto& store = rig.Add<zorvell::RemoteConfigDataStore>("RemoteConfig");
//   rig.FramesUntil([&] { return store.IsAlreadyFetched(); });

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "common/FakeWallClock.h"
#include "common/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Workers.h"
#include "engine/run/Settings.h"
#include "engine/store/Prefs.h"
#include "platform/services/StandIns.h"

namespace test {

class ServiceRig {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit ServiceRig(nlohmann::json settings = nlohmann::json::object(), bool headless = false,
                        std::filesystem::path dataDir = {})
        : _dataDir(dataDir.empty() ? _dir.Path() : std::move(dataDir)) {
        prefs = engine::Prefs::Open(_dataDir);
        engine::Prefs::SetCurrent(prefs.get());
        engine = std::make_unique<engine::Engine>();
        engine::Services& services = engine->GetServices();
        services.Register<engine::Settings>(std::make_shared<engine::Settings>(std::move(settings)));
        services.Register<engine::IWallClock>(
            std::shared_ptr<engine::IWallClock>(&clock, [](engine::IWallClock*) {}));
        platform::StandInContext context{_dataDir, services.Get<engine::Settings>(), headless};
        context.Engine = engine.get();
        context.Workers = &workers;
        context.Clock = &clock;
        platform::RegisterStandIns(services, context);
    }
    ~ServiceRig() { Close(); }
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    /// Tears down in the app's order; the save stays on disk.
    void Close() {
        if (!engine) return;
        platform::ShutdownStandIns(engine->GetServices());
        workers.CancelAndJoin(engine::Workers::DEFAULT_JOIN_SECONDS);
        engine.reset();
        engine::Prefs::SetCurrent(nullptr);
        prefs.reset();
    }

    template <class T>
    T& Add(const std::string& name) {
        return engine->CreateGameObject(name).AddComponent<T>();
    }
    template <class S>
    S* Get() {
        return engine->GetServices().Get<S>();
    }

    void Frame() { engine->Frame(FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    /// Frames until `done` holds or `wallSeconds` of real time have passed; true when it holds.
    bool FramesUntil(const std::function<bool()>& done, double wallSeconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    const std::filesystem::path& DataDir() const { return _dataDir; }

    engine::test::TempDir _dir{"zorvell-services"};

private:
    std::filesystem::path _dataDir;

public:
    engine::test::FakeWallClock clock;
    std::unique_ptr<engine::Prefs> prefs;
    engine::Workers workers;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace test
