/*
 * Plays a store's rating flow with a dialog made in code. A request completes at once with the
 * configured error code, while a launch shows the dialog and leaves its operation pending until a
 * button calls Close. The dialog is built at the first launch and then only shown and hidden, so
 * its root's active flag also tells whether a launch is running. Steps are written to the events
 * file when there is one.
 */
#include "platform/services/ReviewStandIn.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "platform/services/OverlayWidgets.h"

namespace platform {

namespace {

// Colours are red, green, blue and alpha from 0 to 1. Only the shade is translucent; the others
// are opaque.
const glm::vec4 SHADE{0.02f, 0.03f, 0.06f, 0.72f};
const glm::vec4 CARD{0.97f, 0.97f, 0.99f, 1.0f};
const glm::vec4 DARK_TEXT{0.12f, 0.14f, 0.20f, 1.0f};
const glm::vec4 STAR{0.99f, 0.74f, 0.12f, 1.0f};
const glm::vec4 RATE{0.16f, 0.52f, 0.96f, 1.0f};
const glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 NOT_NOW{0.86f, 0.88f, 0.92f, 1.0f};

}  // namespace

ReviewStandIn::ReviewStandIn(std::shared_ptr<EventsFile> events, engine::ReviewErrorCode requestError)
    : _events(std::move(events)), _requestError(requestError) {}

std::shared_ptr<engine::ReviewOperation> ReviewStandIn::RequestReviewFlow() {
    auto operation = std::make_shared<engine::ReviewOperation>();
    // The operation is complete before the caller receives it. The counter rises even when the
    // configured code is an error, so the first request carries 1 and the second 2.
    operation->Complete(_requestError, engine::ReviewInfo{++_requests});
    if (_events)
        _events->Append("review", "request", {{"error", engine::ReviewErrorCodeName(_requestError)}});
    return operation;
}

// The review info isn't checked, so a launch doesn't depend on an earlier successful request. A
// launch while the dialog is showing, or with no engine to build it in, returns an operation that
// has already failed and records no event.
std::shared_ptr<engine::ReviewOperation> ReviewStandIn::LaunchReviewFlow(const engine::ReviewInfo&) {
    auto operation = std::make_shared<engine::ReviewOperation>();
    if (IsShowing() || !EnsureDialog()) {
        operation->Complete(engine::ReviewErrorCode::ErrorLaunchingFlow);
        return operation;
    }
    _launch = operation;
    if (engine::GameObject* root = _root.Get()) root->SetActive(true);
    engine::RunEvents::PostKind(engine::RunEvents::RATING_DIALOG, "review");
    if (_events) _events->Append("review", "launch", nlohmann::ordered_json::object());
    return operation;
}

bool ReviewStandIn::IsShowing() const {
    const engine::GameObject* root = _root.Get();
    return root && root->ActiveSelf();
}

// The dialog is hidden and `_launch` emptied before the operation completes, so code reacting to
// the completion finds the dialog closed and can launch again.
void ReviewStandIn::Close(const char* choice) {
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
    if (_events) _events->Append("review", choice, nlohmann::ordered_json::object());
    if (auto launch = std::move(_launch)) launch->Complete(engine::ReviewErrorCode::NoError);
}

bool ReviewStandIn::EnsureDialog() {
    if (_root) return true;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return false;
    // The button handlers hold a weak pointer, so the dialog doesn't keep the service alive, and a
    // click after the service is gone does nothing. This needs the service to be owned by a
    // shared_ptr, as the registration below makes it.
    const std::weak_ptr<ReviewStandIn> weak = weak_from_this();

    engine::GameObject& root = engine->CreateGameObject(ROOT);
    root.AddComponent<engine::Canvas>().SetSortOrder(SORT_ORDER);
    // Keeps the dialog across scene loads, so a pending launch can still be answered after a scene
    // change.
    engine->DontDestroyOnLoad(root);

    // A shade over the whole screen keeps every touch off what lies below.
    engine::GameObject& shade = engine->CreateGameObject("RatingShade", &root.GetTransform());
    shade.AddComponent<engine::RectTransform>().Stretch();
    Fill(shade, engine::Sprite::SOLID, SHADE);

    // Children of the card are placed by fractions of its 860 by 760 size. The Rate button at 0.29
    // is centred at 220.4 and spans 155.4 to 285.4; the one below, at 0.11, spans 28.6 to 138.6,
    // leaving a gap of 16.8. Changing the card's height moves these centres but not the button
    // heights, so the gap has to be worked out again.
    engine::GameObject& card = Box(*engine, "RatingCard", shade, {0.5f, 0.5f}, {860.0f, 760.0f});
    Fill(card, engine::Sprite::ROUNDED, CARD);
    card.AddComponent<engine::Outline>();
    Label(*engine, "Label", card, 80.0f, DARK_TEXT, {0.5f, 0.84f}, {780.0f, 130.0f})
        .SetText("Enjoying Zorvell?");
    Label(*engine, "Label", card, 50.0f, DARK_TEXT, {0.5f, 0.68f}, {780.0f, 100.0f})
        .SetText("Tell us what you think of it.");
    Label(*engine, "Label", card, 110.0f, STAR, {0.5f, 0.50f}, {700.0f, 150.0f})
        .SetText("\u2605\u2605\u2605\u2605\u2605");

    engine::GameObject& rate = Box(*engine, RATE_BUTTON, card, {0.5f, 0.29f}, {640.0f, 130.0f});
    Fill(rate, engine::Sprite::PILL, RATE);
    rate.AddComponent<engine::Button>().OnClick.AddListener([weak] {
        if (auto self = weak.lock()) self->Close("rated");
    });
    Label(*engine, "Label", rate, 60.0f, WHITE, {0.5f, 0.5f}, {560.0f, 110.0f}).SetText("Rate");

    engine::GameObject& notNow = Box(*engine, NOT_NOW_BUTTON, card, {0.5f, 0.11f}, {640.0f, 110.0f});
    Fill(notNow, engine::Sprite::PILL, NOT_NOW);
    notNow.AddComponent<engine::Button>().OnClick.AddListener([weak] {
        if (auto self = weak.lock()) self->Close("notNow");
    });
    Label(*engine, "Label", notNow, 52.0f, DARK_TEXT, {0.5f, 0.5f}, {560.0f, 90.0f}).SetText("Not now");

    // Left hidden, because building must not count as showing; LaunchReviewFlow activates it.
    // `_root` is set only once the whole tree exists, and later calls then return early.
    root.SetActive(false);
    _root = &root;
    return true;
}

void RegisterReviewStandIn(engine::Services& services, const StandInContext& context) {
    engine::ReviewErrorCode requestError = engine::ReviewErrorCode::NoError;
    if (context.Settings) {
        const nlohmann::json& section = context.Settings->Section("review");
        if (const auto it = section.find("requestError"); it != section.end()) {
            bool known = false;
            for (auto code :
                 {engine::ReviewErrorCode::NoError, engine::ReviewErrorCode::NoReviewAvailable,
                  engine::ReviewErrorCode::ServiceUnavailable, engine::ReviewErrorCode::ErrorLaunchingFlow}) {
                // The type test comes first because reading a text from another JSON type throws.
                // Names are compared exactly, and one outside these four is logged and leaves
                // NoError in place.
                if (it->is_string() && it->get<std::string>() == engine::ReviewErrorCodeName(code)) {
                    requestError = code;
                    known = true;
                }
            }
            if (!known)
                engine::Log::Error("settings: review.requestError is not a review error name; using NoError");
        }
    }
    engine::Engine* engine = context.Engine;
    // The lambda copies the engine pointer rather than referring to `context`, since the events
    // file keeps it beyond this call. Without an engine, events carry game time 0.
    auto events = std::make_shared<EventsFile>(context.DataDir, context.WallClock(),
                                               [engine] { return engine ? engine->Time().time : 0.0f; });
    services.Register<engine::IReview>(std::make_shared<ReviewStandIn>(events, requestError));
}

}  // namespace platform
