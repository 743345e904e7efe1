#pragma once
// GDPRManager: the data-protection consent screen shown before the first
// play. A plain component on the screen's own object (a root canvas of the
// UI's system tier, so it covers everything and takes input first).
//
// Until the player taps OK it keeps the objects of `StopObjects` inactive and
// the components of `StopComponent` disabled (the scene lists the stage
// manager and the ad, analytics and attribution singletons), so the game
// behind it cannot start. Acceptance is the key "GDPR_OK" (integer 0; only
// its presence counts); later starts hide the screen at the first frame and
// release what it holds. With `debug` the screen comes up at every start.
//
// The hold is taken at creation (Awake), not at the first frame: the engine
// starts components in creation order, so a screen created after the stage
// manager would otherwise let it load a level first. The first frame then
// keeps the hold or releases it (a save accepted between creation and the
// first frame, as stage tools do, releases it).
//
// The two links come from the settings section "consent" ("termsOfUseUrl",
// "privacyPolicyUrl") when set there, else from the scene fields; they open
// in the system's browser (engine::IBrowser) and change nothing on screen.
//
// Run events: "consent-shown" when the first frame keeps the hold,
// "consent-accepted" on OK.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace zorvell {

class GDPRManager final : public engine::Component {
    ENGINE_COMPONENT(GDPRManager)
public:
    /// Key of the stored acceptance.
    static constexpr const char* GDPR_OK_KEY = "GDPR_OK";
    /// Settings section and keys of the two links.
    static constexpr const char* SETTINGS_SECTION = "consent";
    static constexpr const char* TERMS_SETTING = "termsOfUseUrl";
    static constexpr const char* PRIVACY_SETTING = "privacyPolicyUrl";

    GDPRManager() = default;

    /// Web address of the terms of use.
    std::string TermsOfUseURL;
    /// Web address of the privacy policy.
    std::string PrivacyPolicyURL;
    /// Show the screen at every start, even after acceptance.
    bool debug = false;
    /// Held inactive while the screen is up.
    std::vector<engine::Ref<engine::GameObject>> StopObjects;
    /// Held disabled while the screen is up.
    std::vector<engine::Ref<engine::Component>> StopComponent;

    /// True once the player has accepted on this install.
    static bool IsAccepted();
    /// Stores the acceptance (what OK stores); tools pre-accept with it.
    static void StoreAccepted();

    /// OK: store the acceptance, release everything held, hide the screen.
    void OKOnClick();
    /// Opens TermsOfUseURL in the system's browser.
    void TermsOfUseOnClick();
    /// Opens PrivacyPolicyURL in the system's browser.
    void PrivacyPolicyOnClick();

    /// True while the screen holds the game.
    bool IsHolding() const { return _holding; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("TermsOfUseURL", TermsOfUseURL);
        v.Field("PrivacyPolicyURL", PrivacyPolicyURL);
        v.Field("debug", debug);
        v.Field("StopObjects", StopObjects);
        v.Field("StopComponent", StopComponent);
        v.Field("_okButton", _okButton);
        v.Field("_termsButton", _termsButton);
        v.Field("_privacyButton", _privacyButton);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool ShouldHold() const;
    void Hold();
    void Release();
    void OpenLink(const std::string& url, const char* what) const;

    engine::Ref<engine::Button> _okButton;
    engine::Ref<engine::Button> _termsButton;
    engine::Ref<engine::Button> _privacyButton;
    bool _holding = false;
};

}  // namespace zorvell
