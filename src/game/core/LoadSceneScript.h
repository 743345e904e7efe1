#pragma once
// LoadSceneScript: the loading scene's driver. Every frame it shows its fill
// on the progress bar and, once the fill is full, asks for the game scene.
//
// The fill grows in three speed bands: 0.1 per second up to 0.1, 0.3 per
// second up to 0.3, then 0.5 per second up to 1. That is 1 s + 2/3 s + 1.4 s:
// the game scene is requested about 3.07 s of scaled time after the loading
// scene starts (plus at most one frame per band), at any frame rate. The bar
// never shows more than full. The request is repeated every frame until the
// switch happens (the engine switches at the end of the frame).

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/ProgressBar.h"

namespace zorvell {

class LoadSceneScript final : public engine::Component {
    ENGINE_COMPONENT(LoadSceneScript)
public:
    /// First fill threshold.
    static constexpr float _period1 = 0.1f;
    /// Second fill threshold.
    static constexpr float _period2 = 0.3f;
    /// Fill per second below _period1.
    static constexpr float speed1 = 0.1f;
    /// Fill per second from _period1 up to _period2.
    static constexpr float speed2 = 0.3f;
    /// Fill per second from _period2 up to 1.
    static constexpr float speed3 = 0.5f;

    LoadSceneScript() = default;

    /// Current fill, 0 at the start; may pass 1 in the frame it fills up.
    float Amount() const { return _amount; }
    /// Name of the scene opened when the bar is full.
    const std::string& FirstGameSceneName() const { return _firstGameSceneName; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_progressBar", _progressBar);
        v.Field("_firstGameSceneName", _firstGameSceneName);
    }

protected:
    void Update() override;

private:
    engine::Ref<engine::ProgressBar> _progressBar;
    std::string _firstGameSceneName = "GameScene";
    float _amount = 0.0f;
};

}  // namespace zorvell
