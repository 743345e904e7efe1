#pragma once
// PointerEventHandler: the swipe. It sits on the UI element that covers the
// play area and turns the pressed pointer's movement into cuts.
//
// Each drag step is a screen segment from the previous pointer position of
// the stroke to the current one. Every started board of the live stage
// (StageManager::Singleton->CurrentStage()->Boards, in list order) whose
// projected segment, left end to right end, meets that step is cut at the
// crossing, with ratio |crossing − left| / |right − left| of its on-screen
// length; the right pieces are appended to Boards after the step, so a step
// cuts a board at most once and never a piece it made. Everything is decided
// in screen pixels by the main camera; arithmetic is single precision.
//
// Each step is tested in the board's moving frame: the board's projected ends
// from the previous step of the stroke are kept, and the previous pointer
// point is carried from that pose into the board's current one (the screen
// similarity that takes the old ends onto the new) before the crossing test,
// so a board that moves across the point where two steps meet is still cut.
// A board that did not move is tested exactly as it stands.
//
// Strokes: pressing or entering the area starts a stroke at that point and
// clears the trail at once; leaving the area stops cutting until the pointer
// comes back (which starts a new stroke); while dragging the trail follows
// the pointer's world position and lasts TRAIL_TIME seconds. A drag while no
// stage is live moves the trail but cuts nothing.
//
// Scene set-up: a Canvas child stretched over the play area with an Image
// (transparent, raycast target), this component, and `_trailer`, a
// TrailRenderer on a world object. A PointerPlane on the area picks the
// world plane the trail runs on (default z = 0).

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/Stage.h"

namespace zorvell {

class Board;

class PointerEventHandler final : public engine::Component,
                                  public engine::PointerEnterHandler,
                                  public engine::PointerExitHandler,
                                  public engine::PointerDownHandler,
                                  public engine::DragHandler,
                                  public engine::PointerUpHandler {
    ENGINE_COMPONENT(PointerEventHandler)
public:
    /// Seconds each trail point lasts while dragging.
    static constexpr float TRAIL_TIME = 0.3f;

    /// The stage's board list, as the stage holds it.
    using BoardList = decltype(Stage::Boards);

    /// A board's projected ends at the previous drag step of a stroke, screen pixels.
    struct ProjectedEnds {
        glm::vec2 Left{0.0f};
        glm::vec2 Right{0.0f};
        /// False when there is no previous pose to carry from (a new or just cut board).
        bool Valid = false;
    };
    /// Per board of a BoardList (same index), the ends of the previous step.
    using StrokeEnds = std::vector<ProjectedEnds>;

    PointerEventHandler() = default;

    /// Crossing of segment p1–p2 with segment p3–p4 (both bounds inclusive),
    /// single precision. False for parallel or degenerate segments and for
    /// segments that do not meet; `intersection` is (0, 0) then.
    static bool LineSegmentsIntersection(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3,
                                         const glm::vec2& p4, glm::vec2& intersection);

    /// One drag step from `prev` to `s` (screen pixels) over `boards` as seen
    /// by `camera`: cuts every started board it crosses and appends the new
    /// pieces to `boards`, in the order made. Returns how many boards were cut.
    /// With `previousEnds` (the stroke's, empty at its start) each board is
    /// tested in its moving frame, and the ends of this step are kept there.
    static int CutAlong(const engine::Camera& camera, BoardList& boards, const glm::vec2& prev,
                        const glm::vec2& s, StrokeEnds* previousEnds = nullptr);

    /// `point` carried with a board whose projected ends moved from
    /// (`oldLeft`, `oldRight`) to (`left`, `right`): the screen similarity
    /// (turn, scale, shift) taking the old ends onto the new. Pixels.
    static glm::vec2 CarryIntoPose(const glm::vec2& point, const glm::vec2& oldLeft,
                                   const glm::vec2& oldRight, const glm::vec2& left, const glm::vec2& right);

    /// True while the pointer is inside the area.
    bool IsEnter() const { return isEnter; }
    /// Screen positions of the current stroke, pixels.
    const std::vector<glm::vec2>& Positions() const { return _positions; }

    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_trailer", _trailer); }

protected:
    void Start() override;

private:
    /// Clears the stroke and the trail and starts again at the event's point.
    void StartStroke(const engine::PointerEventData& eventData);
    void MoveTrail(const engine::PointerEventData& eventData);

    engine::Ref<engine::TrailRenderer> _trailer;
    engine::Ref<engine::Transform> _trailerTransform;
    std::vector<glm::vec2> _positions;
    StrokeEnds _strokeEnds;
    engine::Ref<Stage> _strokeStage;  // the stage whose Boards _strokeEnds follows
    engine::Ref<engine::Camera> camera;
    bool isEnter = false;
};

}  // namespace zorvell
