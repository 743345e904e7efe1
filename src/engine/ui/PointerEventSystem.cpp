/*
 * Turns queued pointer samples into enter, exit, down, drag, up and click calls on UI objects.
 * Process walks the samples in order; moves only overwrite a pending position, and Flush applies
 * it, casts again for the topmost element and updates hover before Press or Release acts on the
 * result. Handlers are looked up from the hit object towards the root, and Deliver calls the
 * usable ones on the object found. The targets chosen at the press stay fixed until the release,
 * wherever the pointer goes meanwhile.
 */
#include "engine/ui/PointerEventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerPlane.h"
#include "engine/ui/SystemOverlay.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// A handler that is disabled or has not started counts as absent, so the search in FindHandler
// goes on to the parent.
template <class Handler>
bool Usable(Component& component) {
    return component.IsAlive() && component.IsActiveAndEnabled() && component.HasStarted() &&
           dynamic_cast<Handler*>(&component) != nullptr;
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components())
        if (Usable<Handler>(*component)) return true;
    return false;
}

/// The nearest object from `start` up whose components include a usable Handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    if (!start || !start->IsAlive()) return nullptr;
    for (Transform* t = &start->GetTransform(); t; t = t->Parent())
        if (HasHandler<Handler>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Deepest object first, root last; UpdateHover and Hovered rely on the front being the object hit.
std::vector<Ref<GameObject>> ChainFrom(GameObject* object) {
    std::vector<Ref<GameObject>> chain;
    if (!object || !object->IsAlive()) return chain;
    for (Transform* t = &object->GetTransform(); t; t = t->Parent()) chain.emplace_back(&t->GetGameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

}  // namespace

void PointerEventSystem::Queue(const PointerSample& sample) {
    _queue.push_back(sample);
}

void PointerEventSystem::Reset() {
    _queue.clear();
    // The old position stays, but with _present cleared the next mouse move or down starts from
    // its own sample.
    _present = _pressed = _hasPending = false;
    _hit.Reset();
    _hovered.clear();
    _pressTarget.Reset();
    _dragTarget.Reset();
    _clickTarget.Reset();
}

GameObject* PointerEventSystem::Raycast(const Engine& engine, const glm::vec2& screen,
                                        const glm::vec2& point) {
    // The last graphic drawn over the point is the one on top. The system
    // tier is asked first, and a full-screen element there hides the rest.
    const std::vector<Canvas*> roots = UiLayout::RootCanvases(engine);
    auto topmostOf = [&](bool system) {
        GameObject* topmost = nullptr;
        for (Canvas* canvas : roots) {
            if (SystemOverlay::IsSystem(*canvas) != system) continue;
            UiLayout::WalkCanvas(*canvas, screen, [&](GameObject& object, const UiFrame& frame) {
                for (const auto& component : object.Components()) {
                    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                    if (graphic && graphic->IsAlive() && graphic->Enabled() && graphic->RaycastTarget() &&
                        graphic->Hit(frame, point)) {
                        topmost = &object;
                        // Ends only the component loop: the walk goes on, and a later object under
                        // the point replaces this one.
                        break;
                    }
                }
            });
        }
        return topmost;
    };
    if (GameObject* system = topmostOf(true)) return system;
    // Asked only after the system tier was searched, so elements of a modal overlay can still be
    // hit themselves.
    if (SystemOverlay::IsModal(roots, screen)) return nullptr;
    return topmostOf(false);
}

GameObject* PointerEventSystem::RaycastNow() const {
    return Raycast(*_engine, _screen, _position);
}

void PointerEventSystem::Process(const Engine& engine, const glm::vec2& screen) {
    // RaycastNow dereferences this pointer, so it must be set before the first Flush of the pass.
    _engine = &engine;
    _screen = screen;
    _flushed = false;
    std::vector<PointerSample> samples;
    // The loop runs over its own vector, so a handler that calls Queue cannot invalidate the
    // iteration.
    samples.swap(_queue);
    for (const PointerSample& sample : samples) {
        switch (sample.Phase) {
            case PointerPhase::Move:
                if (sample.IsTouch && !_pressed) break;  // a finger that is not down is nowhere
                if (!sample.IsTouch) {
                    // A mouse seen for the first time starts at its own sample; otherwise its
                    // first Delta would count from a stale position.
                    if (!_present) _position = sample.Position;
                    _present = true;
                    _isTouch = false;
                }
                _pending = sample.Position;
                _hasPending = true;
                break;
            case PointerPhase::Down:
                if (_pressed) {
                    // Waiting moves belong to the old press, so they reach its drag target before
                    // that press is released.
                    Flush();
                    Release();
                    if (_isTouch) Leave();
                }
                _isTouch = sample.IsTouch;
                if (!_present) {
                    _position = sample.Position;
                    _present = true;
                }
                _pending = sample.Position;
                _hasPending = true;
                Flush();
                Press();
                break;
            case PointerPhase::Up:
                if (!_pressed) break;
                _pending = sample.Position;
                _hasPending = true;
                Flush();
                Release();
                if (_isTouch) Leave();
                break;
        }
    }
    Flush();
    // Skipped when a sample was flushed in this pass, since hover was already updated then. The
    // position is unchanged here, so no drag is sent.
    if (!_flushed && _present) {
        _hit.Reset(RaycastNow());
        UpdateHover(_hit.Get());
    }
}

void PointerEventSystem::Flush() {
    if (!_hasPending) return;
    _hasPending = false;
    _flushed = true;
    _previousPosition = _position;
    _position = _pending;
    _hit.Reset(RaycastNow());
    UpdateHover(_hit.Get());
    // Moves to x = 10, 20 and 30 from 0 within one pass give a single drag with a Delta of 30.
    // Hover is updated first, so enter and exit come before the drag.
    if (_pressed && _position != _previousPosition) {
        Deliver<DragHandler>(_dragTarget.Get(),
                             [](DragHandler& h, const PointerEventData& e) { h.OnDrag(e); });
    }
}

void PointerEventSystem::Press() {
    _pressed = true;
    _pressPosition = _position;
    // Flush left the position before the move here; levelling the two gives the down event a Delta
    // of zero.
    _previousPosition = _position;
    GameObject* hit = _hit.Get();
    GameObject* downTarget = FindHandler<PointerDownHandler>(hit);
    // Each kind of handler is searched for separately, so a press on a button inside a draggable
    // list can click the button and drag the list.
    _clickTarget.Reset(FindHandler<PointerClickHandler>(hit));
    _dragTarget.Reset(FindHandler<DragHandler>(hit));
    // An object that takes clicks but has no down handler at or above it still becomes the press
    // target, and so can receive the up. Set before the delivery, so the down event already
    // carries it.
    _pressTarget.Reset(downTarget ? downTarget : _clickTarget.Get());
    Deliver<PointerDownHandler>(downTarget,
                                [](PointerDownHandler& h, const PointerEventData& e) { h.OnPointerDown(e); });
}

void PointerEventSystem::Release() {
    // Cleared first so that up and click events report Pressed as false; the targets are cleared
    // last so that those events still carry PressTarget.
    _pressed = false;
    Deliver<PointerUpHandler>(_pressTarget.Get(),
                              [](PointerUpHandler& h, const PointerEventData& e) { h.OnPointerUp(e); });
    GameObject* clickTarget = _clickTarget.Get();
    // Compares the click handlers found, not the elements hit: pressing a button's label and
    // releasing on its background still clicks. The search runs after the up handlers, so a click
    // handler disabled by one of them gets no click.
    if (clickTarget && FindHandler<PointerClickHandler>(_hit.Get()) == clickTarget) {
        Deliver<PointerClickHandler>(
            clickTarget, [](PointerClickHandler& h, const PointerEventData& e) { h.OnPointerClick(e); });
    }
    _pressTarget.Reset();
    _dragTarget.Reset();
    _clickTarget.Reset();
}

void PointerEventSystem::Leave() {
    // Emptied before the exits are sent, so their events carry no Hit.
    _hit.Reset();
    UpdateHover(nullptr);
    _present = false;
}

void PointerEventSystem::UpdateHover(GameObject* hit) {
    if (hit && !_hovered.empty() && _hovered.front().Get() == hit) return;
    const std::vector<Ref<GameObject>> entered = ChainFrom(hit);
    const std::vector<Ref<GameObject>> left = std::move(_hovered);
    // Replaced before any handler runs, so Hovered already gives the new element during exit and
    // enter calls.
    _hovered = entered;
    for (const Ref<GameObject>& old : left) {
        GameObject* object = old.Get();
        // Shared ancestors get neither event: moving from one child to its sibling exits the first
        // and enters the second, while their parent stays entered. Exits all come before enters,
        // each run deepest first.
        if (object && !Contains(entered, object))
            Deliver<PointerExitHandler>(
                object, [](PointerExitHandler& h, const PointerEventData& e) { h.OnPointerExit(e); });
    }
    for (const Ref<GameObject>& now : entered) {
        GameObject* object = now.Get();
        if (object && !Contains(left, object))
            Deliver<PointerEnterHandler>(
                object, [](PointerEnterHandler& h, const PointerEventData& e) { h.OnPointerEnter(e); });
    }
}

PointerEventData PointerEventSystem::EventFor(const GameObject& receiver) const {
    PointerEventData data;
    data.Position = _position;
    data.PreviousPosition = _previousPosition;
    data.Delta = _position - _previousPosition;
    data.PressPosition = _pressPosition;
    data.Pressed = _pressed;
    data.IsTouch = _isTouch;
    data.Hit = _hit;
    data.PressTarget = _pressTarget;
    if (const Camera* camera = Camera::Main()) {
        const Ray ray = camera->ScreenPointToRay(_position);
        // Without a PointerPlane, the ray is met with the plane through the world origin facing
        // +z.
        glm::vec3 point{0.0f}, normal{0.0f, 0.0f, 1.0f};
        if (const PointerPlane* plane = receiver.GetComponentInParent<PointerPlane>()) {
            point = plane->Point();
            normal = plane->Normal();
        }
        if (auto world = PointerPlane::Intersect(point, normal, ray.origin, ray.direction)) {
            data.WorldPosition = *world;
            data.HasWorldPosition = true;
        }
    }
    return data;
}

template <class Handler, class Call>
void PointerEventSystem::Deliver(GameObject* object, Call call) {
    if (!object || !object->IsAlive()) return;
    // Snapshot: a handler may add or destroy components on the way.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components())
        if (Usable<Handler>(*component)) handlers.emplace_back(component.get());
    if (handlers.empty()) return;
    // Built once, so the handlers on this object all see the same values even if one of them
    // changes the pointer state.
    const PointerEventData data = EventFor(*object);
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.Get();
        // Checked again because an earlier handler in this loop may have destroyed or disabled
        // this one.
        if (!component || !component->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<Handler*>(component), data);
    }
}

}  // namespace engine
