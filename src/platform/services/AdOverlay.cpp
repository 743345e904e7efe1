/*
 * Builds a tree of UI objects for a simulated ad network once, then changes it in place. Ensure
 * creates the tree and keeps references to the parts that change later; the other methods set
 * their texts, colour and active state through those references. Each reference is checked before
 * use, so calls made before Ensure, or after the engine has dropped the objects, do nothing.
 * Control flows back through the callbacks in Actions: the buttons call Click and Close, and the
 * driver component calls Tick.
 */
#include "platform/services/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SystemOverlay.h"
#include "engine/ui/Text.h"
#include "platform/services/OverlayWidgets.h"

namespace platform {

namespace {

// Red, green, blue and alpha from 0 to 1. An alpha of 0.97 lets a trace of the game show through
// the shade.
const glm::vec4 SHADE{0.05f, 0.06f, 0.09f, 0.97f};
const glm::vec4 CARD{0.16f, 0.20f, 0.30f, 1.0f};
const glm::vec4 ACCENT{0.99f, 0.78f, 0.22f, 1.0f};
const glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 GREY{0.72f, 0.75f, 0.80f, 1.0f};
const glm::vec4 MREC_COLOR{0.93f, 0.95f, 0.98f, 1.0f};
const glm::vec4 DARK_TEXT{0.12f, 0.14f, 0.20f, 1.0f};

}  // namespace

// An unset Tick is skipped, because calling an empty std::function throws.
void AdNetworkDriver::Update() {
    if (Tick) Tick(GetEngine().Time().unscaledDeltaTime);
}

// The callbacks are copied into the objects only while building, so passing other actions while
// the root exists changes nothing. A false result tells the caller that the views are new and
// hidden, and that anything shown earlier has to be set again.
bool AdOverlay::Ensure(engine::Engine& engine, const Actions& actions) {
    if (_root) return true;

    engine::GameObject& root = engine.CreateGameObject(ROOT);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortOrder(engine::SystemOverlay::SYSTEM_SORT_ORDER);
    root.AddComponent<AdNetworkDriver>().Tick = actions.Tick;
    engine.DontDestroyOnLoad(root);
    _root = &root;

    // The banner strip along the bottom edge.
    engine::GameObject& banner = Child(engine, BANNER, root);
    Place(banner, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, BANNER_HEIGHT});
    Fill(banner, engine::Sprite::SOLID, {0.0f, 0.0f, 0.0f, 1.0f});
    _bannerLabel = &Label(engine, "Label", banner, 52.0f, WHITE, {0.5f, 0.5f}, {1000.0f, 110.0f});
    _banner = &banner;
    banner.SetActive(false);

    // The medium rectangle in the middle of the screen.
    engine::GameObject& mrec = Child(engine, MREC, root);
    Place(mrec, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {MREC_WIDTH, MREC_HEIGHT});
    Fill(mrec, engine::Sprite::SOLID, MREC_COLOR);
    engine::GameObject& frame = Child(engine, "Frame", mrec);
    frame.AddComponent<engine::RectTransform>().Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    // The frame is decoration, so it is taken out of raycasts.
    Fill(frame, engine::Sprite::SOLID, {0.85f, 0.89f, 0.95f, 1.0f}).SetRaycastTarget(false);
    _mrecLabel = &Label(engine, "Label", mrec, 52.0f, DARK_TEXT, {0.5f, 0.5f}, {540.0f, 400.0f});
    _mrec = &mrec;
    mrec.SetActive(false);
    // The full-screen ad, last so that it covers the banner and the MREC: a shade over everything, a card
    // with the ad, a countdown and the close button.
    engine::GameObject& full = Child(engine, FULL_SCREEN, root);
    full.AddComponent<engine::RectTransform>().Stretch();
    Fill(full, engine::Sprite::SOLID, SHADE);
    // The button sits on the full-screen object itself, so the shade acts as the ad's click area.
    // The listener owns a copy of the callback and does not depend on `actions` outliving this
    // call.
    full.AddComponent<engine::Button>().OnClick.AddListener([click = actions.Click] {
        if (click) click();
    });
    engine::GameObject& card = Child(engine, "AdCard", full);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 1200.0f});
    Fill(card, engine::Sprite::ROUNDED, CARD);
    card.AddComponent<engine::Outline>();
    _title = &Label(engine, "AdTitle", card, 96.0f, ACCENT, {0.5f, 0.80f}, {820.0f, 200.0f});
    _caption = &Label(engine, "AdCaption", card, 56.0f, WHITE, {0.5f, 0.55f}, {820.0f, 300.0f});
    _countdown = &Label(engine, "AdCountdown", card, 64.0f, GREY, {0.5f, 0.30f}, {820.0f, 150.0f});

    // The close button is a child of the full-screen view, not of the card, and disappears with
    // it. Only the parent is deactivated below; the button's own state is left to SetCloseButton.
    engine::GameObject& close = Child(engine, CLOSE_BUTTON, full);
    Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {420.0f, 150.0f});
    Fill(close, engine::Sprite::PILL, WHITE);
    close.AddComponent<engine::Button>().OnClick.AddListener([closeAction = actions.Close] {
        if (closeAction) closeAction();
    });
    _closeLabel = &Label(engine, "Label", close, 56.0f, DARK_TEXT, {0.5f, 0.5f}, {380.0f, 120.0f});
    _close = &close;
    _fullScreen = &full;
    full.SetActive(false);

    return false;
}

// Texts are set before the view is activated, so it never appears with the previous ad's title.
// The countdown and the close button keep their last state; set them as well for each new ad.
void AdOverlay::ShowFullScreen(const std::string& title, const std::string& caption) {
    if (engine::Text* text = _title.Get()) text->SetText(title);
    if (engine::Text* text = _caption.Get()) text->SetText(caption);
    if (engine::GameObject* full = _fullScreen.Get()) full->SetActive(true);
}

void AdOverlay::SetCountdown(const std::string& text) {
    if (engine::Text* label = _countdown.Get()) label->SetText(text);
}

void AdOverlay::SetCloseButton(bool shown, const std::string& label) {
    if (engine::Text* text = _closeLabel.Get()) text->SetText(label);
    if (engine::GameObject* close = _close.Get()) close->SetActive(shown);
}

// Only deactivates the view: its texts and the close button's state stay for the next
// ShowFullScreen.
void AdOverlay::HideFullScreen() {
    if (engine::GameObject* full = _fullScreen.Get()) full->SetActive(false);
}

// The colour goes to the Image on the banner object, so it can change while the strip stays
// visible. Label and colour are applied even when `shown` is false.
void AdOverlay::SetBanner(bool shown, const std::string& label, const glm::vec4& background) {
    if (engine::Text* text = _bannerLabel.Get()) text->SetText(label);
    engine::GameObject* banner = _banner.Get();
    if (!banner) return;
    if (auto* image = banner->GetComponent<engine::Image>()) image->SetColor(background);
    banner->SetActive(shown);
}

void AdOverlay::SetMrec(bool shown, const std::string& label) {
    if (engine::Text* text = _mrecLabel.Get()) text->SetText(label);
    if (engine::GameObject* mrec = _mrec.Get()) mrec->SetActive(shown);
}

}  // namespace platform
