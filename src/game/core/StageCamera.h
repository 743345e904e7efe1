#pragma once
// StageCamera: keeps the main camera framed on the live stage's play area
// (PlayArea.h) for whatever shape the screen has, every frame, so a resized
// window re-frames at once.
//
// The play area, grown by `_margin` world units on each side, is fitted as
// large as it goes into the screen's free band: below the lowest bottom edge
// of the `_topUi` objects (the level label and the buttons) and above the top
// edge of `_bannerArea` (the strip kept for the ad banner), the full width
// across. It is centred in that band. The camera looks straight along +z from
// in front of the stage; its field of view is kept, its distance and x-y
// position are set. The play area is taken once per stage, from its opening
// frame, so moving pieces never pan the view.
//
// In the game scene, with the camera it moves:
//   { "type": "StageCamera", "fields": { "_camera": { "ref": "Main Camera", "component": "Camera" },
//                                        "_topUi": [{ "ref": "Canvas/LevelText" }],
//                                        "_bannerArea": { "ref": "Canvas/BannerArea" } } }

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFrame.h"
#include "game/core/PlayArea.h"

namespace zorvell {

class Stage;

class StageCamera final : public engine::Component {
    ENGINE_COMPONENT(StageCamera)
public:
    StageCamera() = default;

    /// World units kept free around the play area on each side.
    float Margin() const { return _margin; }

    /// The screen band (pixels, origin bottom left) the play area is fitted
    /// into for a screen of `screen` pixels: the whole screen less the top UI
    /// and the banner strip.
    engine::UiRect FreeBand(const glm::vec2& screen) const;

    /// Camera position that shows `area` grown by `margin` (world units) as
    /// large as fits into `band` (pixels) of a `screen`-sized frame, centred
    /// in it, for a camera looking along +z with vertical field of view
    /// `fieldOfView` (degrees). The area lies in the plane z = 0.
    static glm::vec3 FramingPosition(const PlayArea& area, float margin, const engine::UiRect& band,
                                     const glm::vec2& screen, float fieldOfView);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_camera", _camera);
        v.Field("_margin", _margin);
        v.Field("_topUi", _topUi);
        v.Field("_bannerArea", _bannerArea);
    }

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    float _margin = 0.4f;
    std::vector<engine::Ref<engine::GameObject>> _topUi;
    engine::Ref<engine::GameObject> _bannerArea;

    engine::Ref<Stage> _framedStage;
    std::optional<PlayArea> _area;
};

}  // namespace zorvell
