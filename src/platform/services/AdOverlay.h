#pragma once
// The simulated ad network's views, drawn in the game's own window (and in
// headless frames, so screenshots show them and scripts can tap them): one
// root canvas of the UI's system tier that survives scene loads, holding
//   AdFullScreen   the interstitial or rewarded ad over the whole screen
//                  (modal), with its title, countdown and AdCloseButton;
//   AdBanner       a labelled strip along the bottom edge;
//   AdMrec         a medium rectangle in the middle of the screen.
// Sizes are in canvas units of the 1080×1920 reference screen.
//
// AdNetworkDriver, a component on the same object, ticks the network once
// per frame (in the update pass) with the unscaled frame time.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

/// Calls `Tick` every frame with the unscaled delta, seconds.
class AdNetworkDriver final : public engine::Component {
    ENGINE_COMPONENT(AdNetworkDriver)
public:
    AdNetworkDriver() = default;
    std::function<void(float)> Tick;

protected:
    void Update() override;
};

class AdOverlay {
public:
    /// Height of the banner strip, canvas units.
    static constexpr float BANNER_HEIGHT = 150.0f;
    /// Size of the MREC box, canvas units (300×250 at twice the density).
    static constexpr float MREC_WIDTH = 600.0f;
    static constexpr float MREC_HEIGHT = 500.0f;
    /// Object names (scripts tap and tests find them by name).
    static constexpr const char* ROOT = "AdOverlay";
    static constexpr const char* FULL_SCREEN = "AdFullScreen";
    static constexpr const char* CLOSE_BUTTON = "AdCloseButton";
    static constexpr const char* BANNER = "AdBanner";
    static constexpr const char* MREC = "AdMrec";

    /// Callbacks of the views' buttons.
    struct Actions {
        std::function<void()> Close;
        std::function<void()> Click;
        std::function<void(float)> Tick;
    };

    /// Builds the views (all hidden) in `engine`, unless they exist already.
    /// False when they had to be built now.
    bool Ensure(engine::Engine& engine, const Actions& actions);
    /// True while the views exist (the engine that holds them has not dropped them).
    bool Exists() const { return static_cast<bool>(_root); }

    /// Shows the full-screen ad with a title and a caption.
    void ShowFullScreen(const std::string& title, const std::string& caption);
    void SetCountdown(const std::string& text);
    void SetCloseButton(bool shown, const std::string& label);
    void HideFullScreen();

    /// Shows or hides the banner strip, with its label and background colour.
    void SetBanner(bool shown, const std::string& label, const glm::vec4& background);
    void SetMrec(bool shown, const std::string& label);

private:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _fullScreen;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _caption;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::GameObject> _close;
    engine::Ref<engine::Text> _closeLabel;
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::Text> _bannerLabel;
    engine::Ref<engine::GameObject> _mrec;
    engine::Ref<engine::Text> _mrecLabel;
};

}  // namespace platform
