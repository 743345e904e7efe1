/*
 * Builds a loading screen from code and drives it with one component. BuildBuiltinLoadingScene
 * creates the camera, title and bar, then hands the bar and the list of next scenes to a
 * BuiltinLoadingBar on the canvas. From then on Update fills the bar by elapsed time, not by real
 * loading progress, and requests the next scene once it is full.
 */
#include "host/BuiltinLoadingScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/run/LaunchOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/DemoRun.h"

namespace host {

void BuiltinLoadingBar::Update() {
    engine::Engine& engine = GetEngine();
    // Adds a share of the full time: a frame of 0.03 s adds 0.01, so about 100 such frames fill
    // the bar. The sum may pass 1, so only the value shown is clamped.
    _amount += engine.Time().deltaTime / FILL_SECONDS;
    if (engine::ProgressBar* bar = Bar.Get()) bar->SetFillAmount(std::min(_amount, 1.0f));
    if (_amount < 1.0f || _requested) return;
    // Set before the search, so neither the load nor the warning below is repeated on later frames
    // while this component still updates.
    _requested = true;
    for (const std::string& name : NextScenes) {
        if (!engine.HasScene(name)) continue;
        engine.LoadScene(name);
        return;
    }
    engine::Log::Warning("LoadingScene: none of the scenes to open next is registered");
}

bool BuildBuiltinLoadingScene(engine::Engine& engine, engine::Scene&) {
    engine::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.16f, 0.18f, 0.26f, 1.0f};

    engine::GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();

    engine::GameObject& title = engine.CreateGameObject("Title", &canvas.GetTransform());
    auto& titleLayout = title.AddComponent<engine::RectTransform>();
    titleLayout.SetAnchors({0.5f, 0.6f}, {0.5f, 0.6f});
    titleLayout.SetSizeDelta({900.0f, 200.0f});
    auto& titleText = title.AddComponent<engine::Text>();
    titleText.SetText("Zorvell");
    titleText.SetFontSize(140.0f);

    engine::GameObject& barObject = engine.CreateGameObject("LoadingBar", &canvas.GetTransform());
    auto& barLayout = barObject.AddComponent<engine::RectTransform>();
    barLayout.SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    barLayout.SetSizeDelta({720.0f, 56.0f});
    auto& bar = barObject.AddComponent<engine::ProgressBar>();
    bar.SetColor({0.99f, 0.72f, 0.25f, 1.0f});

    auto& loader = canvas.AddComponent<BuiltinLoadingBar>();
    loader.Bar = engine::Ref<engine::ProgressBar>(&bar);
    // Without a game scene the loading screen leads to the engine showcase.
    loader.NextScenes = {engine::LaunchOptions::GAME_SCENE, DemoRun::SHOWCASE_SCENE};
    return true;
}

}  // namespace host
