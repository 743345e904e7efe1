/*
 * Finds the launch record in the running engine's Services, falling back to one shared default
 * when either is absent.
 */
#include "engine/run/LaunchOptions.h"

#include "engine/core/Engine.h"

namespace engine {

const LaunchOptions& LaunchOptions::Current() {
    static const LaunchOptions DEFAULTS;
    Engine* engine = Engine::TryCurrent();
    const LaunchOptions* options = engine ? engine->GetServices().Get<LaunchOptions>() : nullptr;
    return options ? *options : DEFAULTS;
}

}  // namespace engine
