#pragma once
// Desktop stand-ins for the phone build's outside services, and the one
// place where the app installs them.
//
// Each service has an interface in engine/services/ (what the game calls)
// and a small class here that implements it on the desktop, configured by
// its section of the run's settings. To add one:
//   1. the interface: engine/services/IFoo.h;
//   2. the stand-in: platform/services/FooStandIn.h/.cpp, built from a
//      StandInContext (its settings section, the data directory);
//   3. one row in the table in StandIns.cpp.
// The app calls RegisterStandIns once at start, before the first scene
// loads; tests register fakes in the engine's Services instead.
//
//   platform::RegisterStandIns(engine.GetServices(), {dataDir, &settings, headless});

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/core/Workers.h"
#include "engine/run/Settings.h"

namespace engine {
class Engine;
}

namespace platform {

/// What a stand-in may be built from.
struct StandInContext {
    /// The data directory (events.jsonl and the like go here).
    std::filesystem::path DataDir;
    /// The run's settings (each stand-in reads its own section).
    const engine::Settings* Settings = nullptr;
    /// True in a windowless run: stand-ins show nothing on screen of their own.
    bool Headless = false;
    /// The engine; a stand-in may hook its frame loop (engine::EngineSystem).
    engine::Engine* Engine = nullptr;
    /// Where a stand-in runs blocking work (owned by the app, joined at shutdown).
    engine::Workers* Workers = nullptr;
    /// Wall clock for time stamps and throttling; null: the system clock.
    const engine::IWallClock* Clock = nullptr;

    /// The wall clock to use.
    const engine::IWallClock& WallClock() const {
        return Clock ? *Clock : engine::SystemWallClock::Instance();
    }
};

/// One row of the stand-in table.
struct StandIn {
    /// Settings section and log name ("haptics").
    const char* Name;
    /// Builds the stand-in and registers it under its interface.
    void (*Register)(engine::Services& services, const StandInContext& context);
};

/// Every stand-in, in registration order.
const std::vector<StandIn>& StandInTable();

/// Registers every stand-in of the table in `services`; returns their names.
std::vector<std::string> RegisterStandIns(engine::Services& services, const StandInContext& context);

/// At a normal end of the run: lets work in flight finish (each stand-in
/// bounds its own wait; `stop` cuts it short) and delivers its completions.
void FinishStandIns(engine::Services& services, const std::function<bool()>& stop);
/// Before the engine goes: stand-ins leave its frame loop and drop their
/// completions; the workers are cancelled and joined by the caller.
void ShutdownStandIns(engine::Services& services);

}  // namespace platform
