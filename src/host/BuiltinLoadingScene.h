#pragma once
// A plain "LoadingScene" built in code, registered only when no
// scenes/LoadingScene.json exists: a title and a bar that fills in
// BuiltinLoadingBar::FILL_SECONDS of game time, then opens the game scene
// (or, while there is none, the first of the fall-back scenes that exists).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class ProgressBar;
class Scene;
}  // namespace engine

namespace host {

class BuiltinLoadingBar final : public engine::Component {
    ENGINE_COMPONENT(BuiltinLoadingBar)
public:
    /// Game seconds from empty to full.
    static constexpr float FILL_SECONDS = 3.0f;

    /// The bar to fill.
    engine::Ref<engine::ProgressBar> Bar;
    /// Scenes to open when full, first registered one wins.
    std::vector<std::string> NextScenes;

    float Amount() const { return _amount; }

protected:
    void Update() override;

private:
    float _amount = 0.0f;
    bool _requested = false;
};

/// Fills `scene` (the active one) with the built-in loading screen.
bool BuildBuiltinLoadingScene(engine::Engine& engine, engine::Scene& scene);

}  // namespace host
