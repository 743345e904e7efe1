#pragma once
// A small UI panel for scenario tests, laid over any scene: a full-screen
// swipe area that records its drags and a button. What they receive is
// posted as run events, so the run report shows that a script's taps and
// swipes reached the UI:
//   a click on "TestButton"             -> "clear-screen"
//   a drag across the screen's middle   -> "cut" (once per swipe)
// The swipe area's probe also records app pause and resume.
// Events carry level 1 and the stage name "Panel".

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/Ui.h"

namespace scenario {

class SwipeProbe final : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::DragHandler,
                         public engine::PointerUpHandler {
    ENGINE_COMPONENT(SwipeProbe)
public:
    static constexpr const char* STAGE = "Panel";

    std::vector<glm::vec2> Drags;       // screen pixels
    std::vector<glm::vec3> WorldDrags;  // on the z = 0 plane
    int Downs = 0;
    int Ups = 0;

    void OnPointerDown(const engine::PointerEventData&) override {
        ++Downs;
        _crossed = false;
    }
    void OnDrag(const engine::PointerEventData& e) override {
        Drags.push_back(e.Position);
        if (e.HasWorldPosition) WorldDrags.push_back(e.WorldPosition);
        const float middle = 0.5f * static_cast<float>(engine::Screen::Width());
        if (!_crossed && (e.PreviousPosition.x - middle) * (e.Position.x - middle) <= 0.0f &&
            e.PreviousPosition.x != e.Position.x) {
            _crossed = true;
            engine::RunEvents::Post(engine::RunEvents::CUT, 1, STAGE);
        }
    }
    void OnPointerUp(const engine::PointerEventData&) override { ++Ups; }

    std::vector<bool> Pauses;  // app pause (true) and resume (false), in order

protected:
    void OnApplicationPause(bool paused) override { Pauses.push_back(paused); }

private:
    bool _crossed = false;
};

/// Adds the panel to the active scene; returns the probe.
inline SwipeProbe& AddTestPanel(engine::Engine& engine) {
    using namespace engine;
    GameObject& canvas = engine.CreateGameObject("TestCanvas");
    canvas.AddComponent<Canvas>().SetSortOrder(100);

    GameObject& area = engine.CreateGameObject("SwipeArea", &canvas.GetTransform());
    area.AddComponent<RectTransform>().Stretch();
    area.AddComponent<Image>().SetColor({1, 1, 1, 0});
    SwipeProbe& probe = area.AddComponent<SwipeProbe>();

    GameObject& button = engine.CreateGameObject("TestButton", &canvas.GetTransform());
    auto& layout = button.AddComponent<RectTransform>();
    layout.SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
    layout.SetSizeDelta({400, 160});
    auto& image = button.AddComponent<Image>();
    image.SetSprite(BuiltInSprite(Sprite::ROUNDED));
    image.SetColor({0.99f, 0.62f, 0.18f, 1});
    button.AddComponent<Button>().OnClick.AddListener(
        [] { RunEvents::Post(RunEvents::CLEAR_SCREEN, 1, SwipeProbe::STAGE); });
    return probe;
}

}  // namespace scenario
