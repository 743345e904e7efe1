/*
 * Plays haptic impacts as rumble on a game controller. The constructor decides once whether rumble
 * is possible and records it in _open; each Impact then asks Controller() for a usable device and
 * plays the effect for its strength. No controller is opened until the first impact needs one.
 */
#include "platform/services/ControllerRumble.h"

#include <SDL.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/run/Settings.h"

namespace platform {

ControllerRumble::ControllerRumble(const StandInContext& context) {
    bool enabled = true;
    if (context.Settings) {
        const nlohmann::json& section = context.Settings->Section("haptics");
        const auto it = section.find("enabled");
        if (it != section.end()) {
            // A value of another type, such as the string "false", gives a warning and leaves
            // haptics enabled.
            if (it->is_boolean()) {
                enabled = it->get<bool>();
            } else {
                engine::Log::Warning("settings: haptics.enabled is not true or false; haptics stay on");
            }
        }
    }
    // Returning here leaves _open unset, so Controller() gives null and the destructor does not
    // quit a subsystem this object never started.
    if (!enabled || context.Headless) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Warning(std::string("haptics: no game controller support, impacts are silent: ") +
                             SDL_GetError());
        return;
    }
    _open = true;
}

ControllerRumble::~ControllerRumble() {
    // The controller is closed before its subsystem quits. SDL counts subsystem starts, so this
    // quit balances only the constructor's own.
    if (_controller) SDL_GameControllerClose(_controller);
    if (_open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ControllerRumble::Rumble ControllerRumble::RumbleFor(engine::HapticStrength strength) {
    switch (strength) {
        case engine::HapticStrength::Light:
            return LIGHT;
        case engine::HapticStrength::Medium:
            return MEDIUM;
        case engine::HapticStrength::Heavy:
            return HEAVY;
    }
    // Reached only by a value outside the enumeration, which gets the weakest effect.
    return LIGHT;
}

void ControllerRumble::Impact(engine::HapticStrength strength) {
    SDL_GameController* controller = Controller();
    if (!controller) return;
    const Rumble rumble = RumbleFor(strength);
    // A controller without motors answers -1: nothing to feel, nothing to report.
    SDL_GameControllerRumble(controller, rumble.LowFrequency, rumble.HighFrequency, rumble.Milliseconds);
}

// Keeps the open controller while it is attached. After an unplug the old handle is closed and the
// first controller that opens takes its place; one that fails to open is passed over. With none
// found, the next impact searches again, so a controller plugged in later is picked up.
SDL_GameController* ControllerRumble::Controller() {
    if (!_open) return nullptr;
    if (_controller && SDL_GameControllerGetAttached(_controller)) return _controller;
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    // The window loop pumps events, which keeps SDL's list of devices current.
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !_controller; ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    // An attached controller has already returned above, so this is logged once per opening, not
    // per impact.
    if (_controller)
        engine::Log::Info(std::string("haptics: rumble on ") + SDL_GameControllerName(_controller));
    return _controller;
}

void RegisterControllerRumble(engine::Services& services, const StandInContext& context) {
    services.Register<engine::IHaptics>(std::make_shared<ControllerRumble>(context));
}

}  // namespace platform
