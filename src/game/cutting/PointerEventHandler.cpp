/*
 * Turns pointer events into straight screen segments and cuts the boards they cross. StartStroke
 * records the first point; OnDrag adds the next and hands the last two to CutAlong, which projects
 * each started board, tests it and calls Board::Cut. _strokeEnds matches the stage's board list by
 * index, so boards have to keep their places during a stroke.
 */
#include "game/cutting/PointerEventHandler.h"

#include <cassert>

#include "engine/render/ScreenProjection.h"
#include "game/core/StageManager.h"
#include "game/cutting/Board.h"

namespace zorvell {

bool PointerEventHandler::LineSegmentsIntersection(const glm::vec2& p1, const glm::vec2& p2,
                                                   const glm::vec2& p3, const glm::vec2& p4,
                                                   glm::vec2& intersection) {
    intersection = glm::vec2(0.0f, 0.0f);
    const glm::vec2 r = p2 - p1;
    const glm::vec2 q = p4 - p3;
    // The cross product is zero for parallel segments and for a segment without length. Example:
    // (0,0)–(10,0) against (4,−2)–(4,6) gives d = 80, u = 20/80 = 0.25 along the second, t = 32/80
    // = 0.4 along the first, and the crossing (4,0).
    const float d = r.x * q.y - r.y * q.x;
    if (d == 0.0f) return false;
    const glm::vec2 w = p3 - p1;
    // Written as "inside" tests so that a NaN (an end projected from the
    // camera's own plane) never counts as a crossing.
    const float u = (w.x * r.y - w.y * r.x) / d;
    if (!(u >= 0.0f && u <= 1.0f)) return false;
    const float t = (w.x * q.y - w.y * q.x) / d;
    if (!(t >= 0.0f && t <= 1.0f)) return false;
    intersection = p1 + r * t;
    return true;
}

glm::vec2 PointerEventHandler::CarryIntoPose(const glm::vec2& point, const glm::vec2& oldLeft,
                                             const glm::vec2& oldRight, const glm::vec2& left,
                                             const glm::vec2& right) {
    const glm::vec2 from = oldRight - oldLeft;
    const float lengthSquared = glm::dot(from, from);
    if (!(lengthSquared > 0.0f)) return point + (left - oldLeft);  // an end-on board: only its shift
    const glm::vec2 to = right - left;
    // As complex numbers: point' = left + (to / from) · (point − oldLeft).
    const glm::vec2 turn{(to.x * from.x + to.y * from.y) / lengthSquared,
                         (to.y * from.x - to.x * from.y) / lengthSquared};
    // Example: old ends (0,0) and (10,0), new ends (0,0) and (0,10) give turn = (0,1), a quarter
    // turn, and the point (5,2) lands on (−2,5).
    const glm::vec2 d = point - oldLeft;
    return left + glm::vec2(turn.x * d.x - turn.y * d.y, turn.x * d.y + turn.y * d.x);
}

int PointerEventHandler::CutAlong(const engine::Camera& camera, BoardList& boards, const glm::vec2& prev,
                                  const glm::vec2& s, StrokeEnds* previousEnds) {
    const engine::ScreenProjection projection(camera);
    std::vector<Board*> pieces;
    const std::size_t count = boards.size();
    // Entries added here start with Valid false, so a board seen for the first time is tested
    // against the plain pointer segment.
    if (previousEnds) previousEnds->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        ProjectedEnds* kept = previousEnds ? &(*previousEnds)[i] : nullptr;
        Board* bd = boards[i].Get();
        if (!bd || !bd->HasStarted()) {
            if (kept) kept->Valid = false;
            continue;
        }
        // Boards swing between steps, and both the projection below and Cut read these caches.
        bd->SetTransformParams();
        const glm::vec3 a3 = projection.WorldToScreenPoint(bd->LeftEndPos());
        const glm::vec3 b3 = projection.WorldToScreenPoint(bd->RightEndPos());
        const glm::vec2 a(a3.x, a3.y);
        const glm::vec2 b(b3.x, b3.y);
        glm::vec2 from = prev;
        if (kept && kept->Valid && (kept->Left != a || kept->Right != b))
            from = CarryIntoPose(prev, kept->Left, kept->Right, a, b);
        glm::vec2 crossing;
        const bool crossed = LineSegmentsIntersection(a, b, from, s, crossing);
        if (kept) *kept = {a, b, !crossed};  // a cut board is a new, shorter one: no pose to carry from
        if (!crossed) continue;
        // A crossing needs a and b to differ, since equal ends give d = 0. With a at x 100, b at
        // 300 and the crossing at 160, the ratio is 60/200 = 0.3.
        const float ratio = glm::length(crossing - a) / glm::length(b - a);
        pieces.push_back(bd->Cut(ratio).second);
    }
    // Appended only after the loop, so the list does not grow while it is being walked.
    for (Board* piece : pieces) boards.emplace_back(piece);
    if (previousEnds) previousEnds->resize(boards.size());
    return static_cast<int>(pieces.size());
}

void PointerEventHandler::Start() {
    if (engine::TrailRenderer* trail = _trailer.Get()) _trailerTransform = &trail->GetTransform();
    camera = engine::Camera::Main();
}

// Starting afresh keeps a segment from joining the point where the pointer left to the point where
// it came back.
void PointerEventHandler::OnPointerEnter(const engine::PointerEventData& eventData) {
    isEnter = true;
    StartStroke(eventData);
}

void PointerEventHandler::OnPointerExit(const engine::PointerEventData& /*eventData*/) {
    isEnter = false;
}

void PointerEventHandler::OnPointerDown(const engine::PointerEventData& eventData) {
    StartStroke(eventData);
}

void PointerEventHandler::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    // The trail fades by itself.
}

void PointerEventHandler::OnDrag(const engine::PointerEventData& eventData) {
    if (!isEnter) return;
    if (engine::TrailRenderer* trail = _trailer.Get()) trail->SetTime(TRAIL_TIME);
    MoveTrail(eventData);
    const glm::vec2 s = eventData.Position;
    // Recorded even when no stage is live, so the first step on a new stage starts from the latest
    // point, not from an old one.
    _positions.push_back(s);

    StageManager* manager = StageManager::Singleton.Get();
    Stage* stage = manager ? manager->CurrentStage() : nullptr;
    if (!stage) return;
    // A camera that came into the scene after this handler's first frame is picked up here.
    if (!camera) camera = engine::Camera::Main();
    const engine::Camera* view = camera.Get();
    if (!view) return;
    // The stroke start put at least one entry before s.
    assert(_positions.size() >= 2);
    const glm::vec2 prev = _positions[_positions.size() - 2];
    // The kept ends belong to the boards of the former stage; by index they would be matched to
    // unrelated boards of the new one.
    if (_strokeStage.Get() != stage) {
        _strokeEnds.clear();
        _strokeStage = stage;
    }
    CutAlong(*view, stage->Boards, prev, s, &_strokeEnds);
}

void PointerEventHandler::StartStroke(const engine::PointerEventData& eventData) {
    _positions.clear();
    _strokeEnds.clear();
    MoveTrail(eventData);
    _positions.push_back(eventData.Position);
    // OnDrag sets the time back to TRAIL_TIME, so the trail shows again with the first drag step.
    if (engine::TrailRenderer* trail = _trailer.Get()) trail->SetTime(0.0f);
}

void PointerEventHandler::MoveTrail(const engine::PointerEventData& eventData) {
    // Without a world position only the trail stays behind; cutting uses the screen position.
    if (!eventData.HasWorldPosition) return;
    if (engine::Transform* t = _trailerTransform.Get()) t->SetPosition(eventData.WorldPosition);
}

}  // namespace zorvell
