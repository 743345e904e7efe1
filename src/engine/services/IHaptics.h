#pragma once
// Haptic feedback: one short impact of a given strength. The game asks for
// light impacts only (one per cut board); how an impact feels is the
// platform's choice (a rumble on a game controller on the desktop).
//
//   if (auto* haptics = engine.GetServices().Get<engine::IHaptics>())
//       haptics->Impact(engine::HapticStrength::Light);

namespace engine {

/// Strength of one haptic impact.
enum class HapticStrength { Light, Medium, Heavy };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    /// Plays one impact at once; does nothing when the device has no haptics.
    virtual void Impact(HapticStrength strength) = 0;
};

}  // namespace engine
