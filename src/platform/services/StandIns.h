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
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/run/Settings.h"

namespace platform {

/// What a stand-in may be built from.
struct StandInContext {
    /// The data directory (events.jsonl and the like go here).
    std::filesystem::path DataDir;
    /// The run's settings (each stand-in reads its own section).
    const engine::Settings* Settings = nullptr;
    /// True in a windowless run: stand-ins show nothing on screen of their own.
    bool Headless = false;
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

}  // namespace platform
