#pragma once
// Desktop haptics: each impact is a short rumble on the first connected game
// controller; without a controller (or in a windowless run) nothing happens.
//
// Settings section "haptics" (all optional):
//   { "enabled": true }      false: no rumble at all
//
//   services.Register<engine::IHaptics>(std::make_shared<ControllerRumble>(context));

#include <cstdint>

#include "engine/services/IHaptics.h"
#include "platform/services/StandIns.h"

struct _SDL_GameController;

namespace platform {

class ControllerRumble final : public engine::IHaptics {
public:
    /// One rumble: motor strengths 0–0xFFFF and its length in milliseconds.
    struct Rumble {
        std::uint16_t LowFrequency;
        std::uint16_t HighFrequency;
        std::uint32_t Milliseconds;
    };
    static constexpr Rumble LIGHT{0x1800, 0x4000, 35};
    static constexpr Rumble MEDIUM{0x4000, 0x8000, 60};
    static constexpr Rumble HEAVY{0x9000, 0xC000, 90};

    /// Opens SDL's game-controller subsystem unless the run is headless or the
    /// settings turn haptics off; a failure is logged and leaves it inert.
    explicit ControllerRumble(const StandInContext& context);
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Impact(engine::HapticStrength strength) override;

    /// The rumble played for `strength`.
    static Rumble RumbleFor(engine::HapticStrength strength);
    /// True when the controller subsystem is open (impacts may rumble).
    bool IsOpen() const { return _open; }

private:
    /// The attached controller, opening the first one found when needed; null when none.
    _SDL_GameController* Controller();

    bool _open = false;
    _SDL_GameController* _controller = nullptr;
};

/// Registers a ControllerRumble as the engine's IHaptics.
void RegisterControllerRumble(engine::Services& services, const StandInContext& context);

}  // namespace platform
