/*
 * Holds back a listed set of objects and components until consent is stored, then switches them on
 * and hides its own object. Awake takes the hold, Start confirms or lifts it, and OKOnClick ends
 * it. ShouldHold makes the decision in both Awake and Start, from the stored key and the debug
 * flag. The links sit apart from this and never change the hold.
 */
#include "game/services/GDPRManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/RunEvents.h"
#include "engine/run/Settings.h"
#include "engine/services/IBrowser.h"
#include "engine/store/Prefs.h"
#include "game/core/ClearedLevel.h"

namespace zorvell {

namespace {

/// A text setting of the consent section, or empty when it is not set.
std::string LinkSetting(const char* key) {
    const nlohmann::json& section = engine::Settings::Current().Section(GDPRManager::SETTINGS_SECTION);
    const auto it = section.find(key);
    // Empty means "not set" to Awake, which then leaves the scene's address in place. The non-text
    // case below ends the same way, but is logged.
    if (it == section.end()) return {};
    if (!it->is_string()) {
        engine::Log::Error("settings: consent.{} is not a text; using the scene's address", key);
        return {};
    }
    return it->get<std::string>();
}

void PostRunEvent(const char* name) {
    // The event carries the level after the last cleared one: a ClearedLevel value of 4 posts 5.
    engine::RunEvents::Post(name, ClearedLevel::Value() + 1, "");
}

}  // namespace

bool GDPRManager::IsAccepted() {
    return engine::Prefs::Current().HasKey(GDPR_OK_KEY);
}

void GDPRManager::StoreAccepted() {
    // IsAccepted tests only that the key exists, so the 0 stored here still means accepted.
    engine::Prefs::Current().SetInt(GDPR_OK_KEY, 0);
}

bool GDPRManager::ShouldHold() const {
    return !IsAccepted() || debug;
}

void GDPRManager::Awake() {
    if (std::string url = LinkSetting(TERMS_SETTING); !url.empty()) TermsOfUseURL = std::move(url);
    if (std::string url = LinkSetting(PRIVACY_SETTING); !url.empty()) PrivacyPolicyURL = std::move(url);
    if (engine::Button* ok = _okButton.Get()) ok->OnClick.AddListener(this, &GDPRManager::OKOnClick);
    if (engine::Button* terms = _termsButton.Get())
        terms->OnClick.AddListener(this, &GDPRManager::TermsOfUseOnClick);
    if (engine::Button* privacy = _privacyButton.Get())
        privacy->OnClick.AddListener(this, &GDPRManager::PrivacyPolicyOnClick);
    if (ShouldHold()) Hold();
}

void GDPRManager::Start() {
    if (ShouldHold()) {
        // Holds again even if Awake already did, so anything switched on in between goes off once
        // more. Repeating it is harmless, since it only sets the same states.
        Hold();
        PostRunEvent(engine::RunEvents::CONSENT_SHOWN);
        return;
    }
    Release();
    // Comes after Release, which must also run when Awake took a hold that is no longer wanted.
    GetGameObject().SetActive(false);
}

void GDPRManager::OnDestroy() {
    // Undoes the registrations made in Awake, so a button that outlives this component cannot call
    // into it. A button that is already gone is skipped.
    if (engine::Button* ok = _okButton.Get()) ok->OnClick.RemoveListener(this, &GDPRManager::OKOnClick);
    if (engine::Button* terms = _termsButton.Get())
        terms->OnClick.RemoveListener(this, &GDPRManager::TermsOfUseOnClick);
    if (engine::Button* privacy = _privacyButton.Get())
        privacy->OnClick.RemoveListener(this, &GDPRManager::PrivacyPolicyOnClick);
}

void GDPRManager::Hold() {
    for (const auto& object : StopObjects)
        if (engine::GameObject* target = object.Get()) target->SetActive(false);
    for (const auto& component : StopComponent)
        if (engine::Component* target = component.Get()) target->SetEnabled(false);
    _holding = true;
}

void GDPRManager::Release() {
    // Earlier states are not remembered: every listed object still present becomes active and
    // every listed component enabled, even one that was off before the hold. List only things that
    // should run once the screen is gone.
    for (const auto& object : StopObjects)
        if (engine::GameObject* target = object.Get()) target->SetActive(true);
    for (const auto& component : StopComponent)
        if (engine::Component* target = component.Get()) target->SetEnabled(true);
    _holding = false;
}

void GDPRManager::OKOnClick() {
    // Does not consult ShouldHold, so with `debug` set a tap still closes the screen for now, and
    // the next start shows it again.
    StoreAccepted();
    Release();
    PostRunEvent(engine::RunEvents::CONSENT_ACCEPTED);
    GetGameObject().SetActive(false);
}

void GDPRManager::TermsOfUseOnClick() {
    OpenLink(TermsOfUseURL, "terms of use");
}

void GDPRManager::PrivacyPolicyOnClick() {
    OpenLink(PrivacyPolicyURL, "privacy policy");
}

void GDPRManager::OpenLink(const std::string& url, const char* what) const {
    engine::IBrowser* browser = GetEngine().GetServices().Get<engine::IBrowser>();
    if (!browser) {
        engine::Log::Warning("consent: no browser to open the {} ({})", what, url);
        return;
    }
    browser->OpenURL(url);
}

}  // namespace zorvell
