/*
 * Each update shows the current fill, requests the game scene if that fill is full, and only then
 * grows it, so the full bar is set before the first request goes out.
 */
#include "game/core/LoadSceneScript.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace zorvell {

void LoadSceneScript::Update() {
    if (engine::ProgressBar* bar = _progressBar.Get()) bar->SetFillAmount(std::min(_amount, 1.0f));
    if (_amount >= 1.0f) GetEngine().LoadScene(_firstGameSceneName);

    float speed;
    if (_amount < _period1) {
        speed = speed1;
    } else if (_amount < _period2) {
        speed = speed2;
    } else if (_amount < 1.0f) {
        speed = speed3;
    } else {
        return;
    }
    _amount += GetEngine().Time().deltaTime * speed;
}

}  // namespace zorvell
